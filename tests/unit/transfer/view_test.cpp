// Viewing: the file or readme fetched into "T:" and the view command
// started on it as one argument, never through a shell.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "BatchFixture.h"
#include "transfer/Viewing.h"

namespace vorlix {
namespace {

using test::ReadFile;
using test::Row;
using test::TaggedList;

TEST(ViewArgumentsTest, WordsAndPlaceholders) {
    using Args = std::vector<std::string>;
    struct Case {
        const char* command;
        Args args;
    };
    const Case cases[] = {
        {"SYS:Utilities/MultiView %F", {"xdg-open", "/t/a b"}},
        {"viewer --screen=%P %F", {"viewer", "--screen=Work bench", "/t/a b"}},
        {"viewer -x", {"viewer", "-x"}},
        {"viewer \"%F\"", {"viewer", "/t/a b"}},
        {"\"/opt/my viewer\"  %F%F", {"/opt/my viewer", "/t/a b/t/a b"}},
        {"viewer 100%% %x a%", {"viewer", "100%%", "%x", "a%"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ViewArguments(c.command, "/t/a b", "Work bench"), c.args) << c.command;
    EXPECT_EQ(ViewArguments("viewer %F", std::string(2041, 'f'), "W"), std::nullopt) << "too long is refused";
    EXPECT_TRUE(ViewArguments("viewer %F", std::string(2040, 'f'), "W").has_value());
}

class ViewTest : public test::BatchFixture {
protected:
    void SetUp() override {
        BatchFixture::SetUp();
        std::filesystem::create_directories(temp_ / "t");
        std::filesystem::permissions(temp_ / "t", std::filesystem::perms::owner_all);
        argvFile_ = temp_ / "argv";
        const std::string script = temp_.Write("viewer.sh",
            "#!/bin/sh\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
            "mv \"$0.tmp\" " + argvFile_ + "\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        settings.ViewCommand = script + " %F";
    }

    // The viewer's arguments, one a line, once it has run.
    std::string ViewerArguments() const {
        for (int i = 0; i < 200 && !std::filesystem::exists(argvFile_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return ReadFile(argvFile_);
    }

    std::string argvFile_;
};

TEST_F(ViewTest, ARemoteNameWithQuotesAndCommandTextReachesTheViewerAsOneArgument) {
    const std::string hostile = "it's \"q\" $(touch pwned) a b.txt";
    RemoteFile(hostile, "shown");
    RemoteFile("second", "2");
    Serve();
    auto shown = TaggedList({{hostile}, {"second"}, {"third"}});
    shown->rows[2].tagged = false;
    fileList = shown.get();

    ViewEntries(false, 0, context);
    const std::string path = temp_ / ("t/" + hostile);
    EXPECT_EQ(ReadFile(path), "shown");
    EXPECT_EQ(ViewerArguments(), path + "\n");
    EXPECT_EQ(viewed, std::vector<std::string>{path});
    EXPECT_FALSE(shown->rows[0].tagged) << "the viewed row loses its tag";
    EXPECT_TRUE(shown->rows[1].tagged) << "the next tagged row waits for the next view";
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(temp_ / "t/pwned"));

    std::filesystem::remove(argvFile_);
    ViewEntries(false, 0, context);
    EXPECT_EQ(ViewerArguments(), temp_ / "t/second\n");
    EXPECT_FALSE(shown->rows[1].tagged);
}

// While the file comes the user sorts the list (it now runs backwards)
// and tags "a" and "c" again.
TEST_F(ViewTest, TheViewedRowLosesItsTagWhereverTheListMovedIt) {
    RemoteFile("a", "A");
    Serve();
    auto shown = TaggedList({{"a"}, {"b"}, {"c"}});
    shown->rows[1].tagged = false;
    fileList = shown.get();
    whileFileShown = [&] { std::reverse(shown->rows.begin(), shown->rows.end()); };

    ViewEntries(false, 0, context);
    EXPECT_EQ(ViewerArguments(), temp_ / "t/a\n");
    EXPECT_EQ(shown->Entry(2)->name, "a");
    EXPECT_FALSE(shown->rows[2].tagged) << "the viewed entry";
    EXPECT_TRUE(shown->rows[0].tagged) << "c waits for the next view";
}

TEST_F(ViewTest, AReadmeComesFromTheArchiveDirectoryAndTheRowKeepsItsTag) {
    RemoteFile("game/misc/Blast.readme", "about Blast");
    Serve();
    auto shown = TaggedList({{"Blast.lha", MODE_FILE, 100}, {"Quiet.lha", MODE_FILE, 100}});
    for (size_t i = 0; i < 2; ++i) {
        shown->Entry(i)->owner = "game/misc";
        shown->Entry(i)->adtFlags = 0x10000000;
        shown->Entry(i)->readmeCut = 4;
    }
    shown->Entry(0)->readmeSize = 11;
    fileList = shown.get();

    ViewEntries(true, 0, context);
    EXPECT_EQ(ReadFile(temp_ / "t/Blast.readme"), "about Blast");
    EXPECT_EQ(ViewerArguments(), temp_ / "t/Blast.readme\n");
    EXPECT_TRUE(shown->rows[0].tagged);

    // An entry whose readme size is 0 fetches nothing.
    shown->rows[0].tagged = false;
    const size_t before = Commands().size();
    ViewEntries(true, 0, context);
    EXPECT_EQ(Commands().size(), before);
}

TEST_F(ViewTest, DirectoriesAndPathsThatDoNotFitAreRefused) {
    Serve();
    auto dir = TaggedList({{"pub", MODE_DIRECTORY}});
    fileList = dir.get();
    ViewEntries(false, 0, context);
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot download entire directories!\n"});

    errors.clear();
    const std::string longName(200 - (temp_ / "t/").size(), 'n');
    RemoteFile(longName, "x");
    auto tooLong = TaggedList({{longName}});
    fileList = tooLong.get();
    const size_t before = Commands().size();
    ViewEntries(false, 0, context);
    EXPECT_EQ(errors, std::vector<std::string>{"The local path for " + longName + " is too long; it is skipped."});
    EXPECT_EQ(Commands().size(), before) << "nothing is fetched";
    EXPECT_TRUE(viewed.empty());
    EXPECT_TRUE(tooLong->rows[0].tagged);
}

}  // namespace
}  // namespace vorlix
