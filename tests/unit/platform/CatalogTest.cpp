#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "ScopedEnvironment.h"
#include "TempDirectory.h"

namespace vorlix {
namespace {

using test::ScopedEnvironment;
using test::TempDir;

class CatalogTest : public ::testing::Test {
protected:
    void TearDown() override { CloseCatalog(); }
};

TEST(CatalogTable, IdsRunInOrderAndTextsAreUsable) {
    std::span<const CatalogEntry* const> table = AllCatalogEntries();
    ASSERT_EQ(table.size(), kCatalogEntryCount);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i]->id, i);
        ASSERT_NE(table[i]->builtIn, nullptr);
        // A one-character text would read as a key with a label beyond its end.
        EXPECT_GT(std::strlen(MenuTextLabel(table[i]->builtIn)), 0u);
        EXPECT_EQ(std::strlen(table[i]->builtIn) == 1, MenuTextKey(table[i]->builtIn).has_value());
    }
}

TEST(CatalogTable, QuotedTextsAreExact) {
    EXPECT_STREQ(MSG_SAVE_PREFS_PROMPT.builtIn, "Your prefs has changed and are not saved.\nSave them now?");
    EXPECT_STREQ(MSG_MAIN_TITLE.builtIn, "Vorlix - %ld files selected (%lld %s) %lld %s free on disk");
    EXPECT_EQ(MenuTextKey(MSG_MENU_QUIT.builtIn), 'Q');
    EXPECT_STREQ(MenuTextLabel(MSG_MENU_QUIT.builtIn), "Quit");
    EXPECT_EQ(MenuTextKey(MSG_MENU_PROJECT.builtIn), std::nullopt);
    EXPECT_STREQ(MenuTextLabel(MSG_MENU_PROJECT.builtIn), "Project");
}

TEST_F(CatalogTest, WithoutCatalogTheBuiltInTextIsReturned) {
    EXPECT_EQ(GetString(MSG_OK), MSG_OK.builtIn);
    CatalogEntry unknown{100000, "elsewhere"};
    EXPECT_STREQ(GetString(unknown), "elsewhere");
}

TEST(CatalogParse, LinesEscapesAndJunk) {
    std::vector<CatalogLine> lines = ParseCatalogText(
        "# comment\n"
        "\n"
        "5\tJa\r\n"
        "7\tzwei\\nZeilen \\\\ und \\x\n"
        "149\tV\\0Verbinden...\n"
        "no tab here\n"
        "x1\tnot a number\n"
        "\tno id\n"
        "12345678901\ttoo large\n"
        "8\tlast line without newline");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].id, 5u);
    EXPECT_EQ(lines[0].text, "Ja");
    EXPECT_EQ(lines[1].text, "zwei\nZeilen \\ und \\x");
    EXPECT_EQ(lines[2].text, std::string("V\0Verbinden...", 14));
    EXPECT_EQ(lines[3].id, 8u);
    EXPECT_EQ(lines[3].text, "last line without newline");
}

TEST(CatalogFormats, ConversionsMustMatch) {
    struct Case {
        const char* builtIn;
        const char* translated;
        bool same;
    };
    const Case cases[] = {
        {"Error opening %s.", "Fehler beim Öffnen von %s.", true},
        {"Error opening %s.", "%-20s konnte nicht geöffnet werden", true},
        {"Error opening %s.", "Fehler", false},
        {"Error opening %s.", "Fehler %s %s", false},
        {"Error opening %s.", "Fehler %d", false},
        {"Error opening %s.", "Fehler %n", false},
        {"Error opening %s.", "Fehler %1$s", false},
        {"Error opening %s.", "Fehler %", false},
        {"%s service unknown. Using %d.", "%s unbekannt, nehme %5d.", true},
        {"Vorlix - %ld files (%lld %s)", "%ld Dateien (%lld %s)", true},
        {"Vorlix - %ld files (%lld %s)", "%d Dateien (%lld %s)", false},
        {"100%% done", "fertig", true},
        {"OK", "100%% fertig", true},
        {"OK", "%*d", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameFormatConversions(c.builtIn, c.translated), c.same) << c.builtIn << " / " << c.translated;
    }
}

TEST_F(CatalogTest, TranslationsReplaceTextsTheCatalogHolds) {
    TempDir dir;
    auto line = [](const CatalogEntry& entry, const std::string& text) {
        return std::to_string(entry.id) + "\t" + text + "\n";
    };
    std::string file = dir.Write("vorlix.catalog",
                                 line(MSG_OK, "Jawohl") + line(MSG_MENU_CONNECT, "V\\0Verbinden...") +
                                     // a different conversion is ignored
                                     line(MSG_ERROR_OPENING, "Fehler beim Öffnen von %d.") +
                                     line(MSG_CANCEL, "X") + "99999\tfrom a newer program\n");
    ASSERT_TRUE(OpenCatalogFile(file));
    EXPECT_STREQ(GetString(MSG_OK), "Jawohl");
    EXPECT_EQ(MenuTextKey(GetString(MSG_MENU_CONNECT)), 'V');
    EXPECT_STREQ(MenuTextLabel(GetString(MSG_MENU_CONNECT)), "Verbinden...");
    EXPECT_EQ(GetString(MSG_ERROR_OPENING), MSG_ERROR_OPENING.builtIn);
    EXPECT_STREQ(MenuTextLabel(GetString(MSG_CANCEL)), "");
    EXPECT_EQ(GetString(MSG_YES), MSG_YES.builtIn);  // not in the catalog

    CloseCatalog();
    EXPECT_EQ(GetString(MSG_OK), MSG_OK.builtIn);
}

TEST_F(CatalogTest, MissingFileKeepsTheOpenCatalog) {
    TempDir dir;
    ASSERT_TRUE(OpenCatalogFile(dir.Write("a.catalog", std::to_string(MSG_OK.id) + "\tJawohl\n")));
    EXPECT_FALSE(OpenCatalogFile(dir / "missing.catalog"));
    EXPECT_STREQ(GetString(MSG_OK), "Jawohl");
}

TEST(CatalogLanguage, CandidatesFromTheLocaleVariables) {
    using Strings = std::vector<std::string>;
    EXPECT_EQ(CatalogLanguageCandidates("", "", "de_DE.UTF-8"), (Strings{"de_DE", "de"}));
    EXPECT_EQ(CatalogLanguageCandidates("", "", "de_DE.UTF-8@euro"), (Strings{"de_DE", "de"}));
    EXPECT_EQ(CatalogLanguageCandidates("", "", "sv"), (Strings{"sv"}));
    EXPECT_EQ(CatalogLanguageCandidates("fr_FR", "it_IT", "de_DE"), (Strings{"fr_FR", "fr"}));
    EXPECT_EQ(CatalogLanguageCandidates("", "it_IT", "de_DE"), (Strings{"it_IT", "it"}));
    EXPECT_EQ(CatalogLanguageCandidates("", "", ""), Strings{});
    EXPECT_EQ(CatalogLanguageCandidates("C", "", "de_DE"), Strings{});
    EXPECT_EQ(CatalogLanguageCandidates("", "", "C.UTF-8"), Strings{});
    EXPECT_EQ(CatalogLanguageCandidates("", "", "POSIX"), Strings{});
    // The name becomes a directory name.
    EXPECT_EQ(CatalogLanguageCandidates("", "", "../../etc"), Strings{});
    EXPECT_EQ(CatalogLanguageCandidates("", "", "de/DE"), Strings{});
}

TEST_F(CatalogTest, OpenCatalogFindsTheLanguageUnderProgDir) {
    TempDir progdir;
    progdir.Write("catalogs/de/vorlix.catalog", std::to_string(MSG_OK.id) + "\tJawohl\n");
    ScopedEnvironment environment;
    environment.Set("VORLIX_ASSIGN_PROGDIR", progdir.path());
    environment.Unset("LC_ALL");
    environment.Unset("LC_MESSAGES");

    environment.Set("LANG", "de_AT.UTF-8");
    EXPECT_TRUE(OpenCatalog());
    EXPECT_STREQ(GetString(MSG_OK), "Jawohl");

    environment.Set("LC_ALL", "C");
    EXPECT_FALSE(OpenCatalog());
    EXPECT_EQ(GetString(MSG_OK), MSG_OK.builtIn);

    environment.Set("LC_ALL", "fr_FR.UTF-8");
    EXPECT_FALSE(OpenCatalog());
    EXPECT_EQ(GetString(MSG_OK), MSG_OK.builtIn);
}

}  // namespace
}  // namespace vorlix
