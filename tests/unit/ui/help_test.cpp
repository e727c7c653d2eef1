// The help: the document has one anchor for every node of the context
// table and no link into nowhere; a context becomes the document's file URL
// with the node as anchor; the help window is asked for that page, or not
// at all when the document is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "BuildInfo.h"
#include "ScopedEnvironment.h"
#include "TempDirectory.h"
#include "ui/HelpContext.h"
#include "ui/ShowHelp.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix {
namespace {

namespace headless = toolkit::headless;

// The staged copy: what the program reads when run from the build.
std::string StagedDocument() {
    // Reads the document from the build's data directory; if the file is missing the text is
    // empty, and the first document test stops at its ASSERT.
    std::ifstream file(std::string(VORLIX_BUILD_DATA_DIR) + "/help/vorlix.html");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The values of one attribute in every tag, comments left out.
std::multiset<std::string> AttributeValues(const std::string& html, const std::string& attribute) {
    // Comments are removed first so that anchors and links inside them are not counted; the
    // non-greedy match ends each comment at its first "-->", even across lines.
    const std::string text = std::regex_replace(html, std::regex("<!--[\\s\\S]*?-->"), "");
    // Only opening tags match, since a tag must begin with a letter; "</...>" and "<!...>" are
    // skipped.
    const std::regex tag("<[A-Za-z][^>]*>");
    // The attribute must follow whitespace and hold a double-quoted value: for "id", <h2
    // id="MAIN"> gives MAIN, while data-id="x" or id='x' give nothing.
    const std::regex value("\\s" + attribute + "\\s*=\\s*\"([^\"]*)\"");
    // A multiset keeps repeated values, so a twice-used id can be counted.
    std::multiset<std::string> values;
    for (auto t = std::sregex_iterator(text.begin(), text.end(), tag); t != std::sregex_iterator(); ++t) {
        const std::string inside = t->str();
        for (auto v = std::sregex_iterator(inside.begin(), inside.end(), value); v != std::sregex_iterator(); ++v)
            values.insert((*v)[1]);
    }
    return values;
}

TEST(HelpDocument, HasExactlyOneAnchorForEveryNodeAndNoBrokenLink) {
    const std::string html = StagedDocument();
    ASSERT_FALSE(html.empty());
    const std::multiset<std::string> ids = AttributeValues(html, "id");
    for (const std::string_view node : kHelpNodes) EXPECT_EQ(ids.count(std::string(node)), 1u) << node;
    for (const std::string& id : ids) EXPECT_EQ(ids.count(id), 1u) << "id used twice: " << id;

    // The help window follows only links inside the document.
    for (const std::string& href : AttributeValues(html, "href")) {
        // Every link must be "#" plus an anchor that exists exactly once in the document.
        ASSERT_FALSE(href.empty());
        ASSERT_EQ(href[0], '#') << href;
        EXPECT_EQ(ids.count(href.substr(1)), 1u) << "link to a missing anchor: " << href;
    }
}

TEST(HelpDocument, IsSelfContained) {
    const std::string html = StagedDocument();
    // Each of these would make the page load something from outside the document.
    for (const char* outside : {"<script", "<link", "<img", "<iframe", "http://", "https://", "url("})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
}

TEST(HelpContextTable, KeepsTheWindowsNodesAtTheirIndices) {
    const std::map<int, std::string_view> windows = {
        {0, "MAIN"},        {31, "MENUHOTLIST"},       {32, "MAINWINDOW"},    {33, "GLOBALPREFERENCES"},
        {34, "SITELIST"},   {35, "SITECONFIGURATION"}, {36, "TRANSFERWINDOW"}, {37, "CONNECTWINDOW"},
        {38, "MAIN"},
    };
    // 39 entries, so the valid indices are 0 to 38.
    ASSERT_EQ(kHelpNodes.size(), 39u);
    for (const auto& [index, node] : windows) EXPECT_EQ(kHelpNodes[static_cast<size_t>(index)], node);
    // A name that appears twice is found at its first place.
    EXPECT_EQ(HelpContextIndex("MAIN"), 0);
    EXPECT_EQ(HelpContextIndex("SITELIST"), 34);
    // The lookup is case-sensitive.
    EXPECT_EQ(HelpContextIndex("mainwindow"), std::nullopt);
    EXPECT_EQ(HelpContextIndex(""), std::nullopt);
}

TEST(HelpPageUrl, IsTheDocumentsFileUrlWithTheNodeAsAnchor) {
    test::ScopedEnvironment environment;
    // The path is percent-encoded in the URL: a space becomes %20, '#' becomes %23, '%' becomes
    // %25, and the UTF-8 bytes of é become %C3%A9.
    environment.Set("VORLIX_ASSIGN_PROGDIR", "/opt/my data/#1%/café");
    EXPECT_EQ(HelpPageUrl(32), "file:///opt/my%20data/%231%25/caf%C3%A9/help/vorlix.html#MAINWINDOW");
    EXPECT_EQ(HelpPageUrl(0), "file:///opt/my%20data/%231%25/caf%C3%A9/help/vorlix.html#MAIN");
    EXPECT_EQ(HelpPageUrl(38), HelpPageUrl(0));
    // Indices outside 0 to 38 give no URL.
    EXPECT_EQ(HelpPageUrl(-1), std::nullopt);
    EXPECT_EQ(HelpPageUrl(39), std::nullopt);

    environment.Set("VORLIX_ASSIGN_PROGDIR", "relative/data");
    const std::optional<std::string> relative = HelpPageUrl(34);
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->rfind("file:///", 0), 0u) << *relative;
    EXPECT_NE(relative->find("/relative/data/help/vorlix.html#SITELIST"), std::string::npos) << *relative;
}

// Starts the headless toolkit for each test so that it records the page the help window is asked
// for.
class ShowHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        int argc = 0;
        ASSERT_TRUE(toolkit::InitToolkit(argc, nullptr));
    }
    void TearDown() override { toolkit::ShutdownToolkit(); }
};

TEST_F(ShowHelpTest, AsksTheHelpWindowForTheNodesPage) {
    test::TempDir data;
    data.Write("help/vorlix.html", "<html></html>");
    test::ScopedEnvironment environment;
    environment.Set("VORLIX_ASSIGN_PROGDIR", data.path());

    // Nothing has been shown before the first call.
    EXPECT_EQ(headless::ShownHelpPage(), "");
    EXPECT_TRUE(ShowHelp(36));
    EXPECT_EQ(headless::ShownHelpPage(), "file://" + data.path() + "/help/vorlix.html#TRANSFERWINDOW");
    EXPECT_TRUE(ShowHelpNode("MAINWINDOW"));
    EXPECT_EQ(headless::ShownHelpPage(), *HelpPageUrl(32));

    // Nodes outside the table show nothing.
    EXPECT_TRUE(ShowHelp(39));
    EXPECT_TRUE(ShowHelpNode("NOSUCHNODE"));
    EXPECT_EQ(headless::ShownHelpPage(), *HelpPageUrl(32));
}

TEST_F(ShowHelpTest, FailsWhileTheDocumentCannotBeOpenedAndTriesAgainNextTime) {
    test::TempDir data;
    test::ScopedEnvironment environment;
    environment.Set("VORLIX_ASSIGN_PROGDIR", data.path());

    // With no document there is nothing to show, and the call fails.
    EXPECT_FALSE(ShowHelp(34));
    // A directory standing where the document should be fails in the same way.
    data.Write("help/vorlix.html/inside", "a directory is no document");
    EXPECT_FALSE(ShowHelpNode("SITELIST"));
    EXPECT_EQ(headless::ShownHelpPage(), "");

    // Once a real file exists, the next call succeeds, so an earlier failure is not kept.
    std::filesystem::remove_all(data / "help");
    data.Write("help/vorlix.html", "<html></html>");
    EXPECT_TRUE(ShowHelpNode("SITELIST"));
    EXPECT_EQ(headless::ShownHelpPage(), *HelpPageUrl(34));
}

TEST(ShowHelpWithoutToolkit, HasNoHelpSystemAndDoesNothing) {
    // With no toolkit running there is no help system; both calls return true and show nothing.
    ASSERT_FALSE(toolkit::ToolkitRunning());
    EXPECT_TRUE(ShowHelp(32));
    EXPECT_TRUE(ShowHelpNode("MAINWINDOW"));
}

}  // namespace
}  // namespace vorlix
