/*
 * Checks the message catalog: the built-in table of texts indexed by id, GetString falling back to
 * built-in text, loading MO files whose keys are built by CatalogOriginal, the printf-conversion
 * check on translations, and choosing language directories from the locale variables. The fixture
 * closes the catalog after each test, so no translation carries over to the next. Tests written
 * with TEST never open a catalog.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "MoFileBuilder.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "ScopedEnvironment.h"
#include "TempDirectory.h"

namespace vorlix {
namespace {

using test::BuildMoFile;
using test::CatalogOriginal;
using test::ScopedEnvironment;
using test::TempDir;

class CatalogTest : public ::testing::Test {
protected:
    void TearDown() override { CloseCatalog(); }
};

// Each entry's id equals its index, and every built-in text is non-null and non-empty.
TEST(CatalogTable, IdsRunInOrderAndTextsAreUsable) {
    std::span<const CatalogEntry* const> table = AllCatalogEntries();
    ASSERT_EQ(table.size(), kCatalogEntryCount);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i]->id, i);
        ASSERT_NE(table[i]->builtIn, nullptr);
        EXPECT_NE(table[i]->builtIn[0], '\0');
    }
}

// These texts are pinned character for character, including the tab before a shortcut and the
// printf conversions.
TEST(CatalogTable, QuotedTextsAreExact) {
    EXPECT_STREQ(MSG_SAVE_PREFS_PROMPT.builtIn, "Your prefs has changed and are not saved.\nSave them now?");
    EXPECT_STREQ(MSG_MAIN_TITLE.builtIn, "Vorlix - %ld files selected (%lld %s) %lld %s free on disk");
    EXPECT_STREQ(MSG_MENU_QUIT.builtIn, "Quit\tQ");
    EXPECT_STREQ(MSG_MENU_PROJECT.builtIn, "Project");
}

TEST_F(CatalogTest, WithoutCatalogTheBuiltInTextIsReturned) {
    EXPECT_EQ(GetString(MSG_OK), MSG_OK.builtIn);
    // An id beyond the table still returns the entry's own built-in text.
    CatalogEntry unknown{100000, "elsewhere"};
    EXPECT_STREQ(GetString(unknown), "elsewhere");
}

// A translation may add flags or a width ("%-20s", "%5d") but must keep each conversion's type and
// length in order. A missing or extra conversion, "%n", a positional "%1$s", a '*' width and a
// trailing lone '%' are refused. "%%" counts on neither side.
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

TEST_F(CatalogTest, TranslationsReplaceTheTextsOfTheirContextAndMsgid) {
    // The load succeeds as a whole, while the entries marked below are skipped one by one.
    ASSERT_TRUE(LoadCatalog(BuildMoFile({
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {CatalogOriginal(MSG_OK), "Jawohl"},
        {CatalogOriginal(MSG_MENU_CONNECT), "Verbinden...\tV"},
        {CatalogOriginal(MSG_MAIN_TITLE), "%ld Dateien (%lld %s), %lld %s frei"},
        // A different conversion would make a wrong format: ignored.
        {CatalogOriginal(MSG_ERROR_OPENING), "Fehler beim Öffnen von %d."},
        // The right English text under another id, and no id at all.
        {std::to_string(MSG_NO.id) + '\004' + MSG_YES.builtIn, "Ja"},
        {MSG_CANCEL.builtIn, "Abbrechen"},
        // Empty and plural translations are no translations.
        {CatalogOriginal(MSG_DELETE_FAILED), ""},
        {CatalogOriginal(MSG_UNKNOWN_HOST) + std::string("\0hosts", 6), std::string("Rechner\0Rechner", 15)},
        {CatalogOriginal(MSG_CONNECTION_REFUSED), std::string("abgelehnt\0", 10)},
        {"99999\004from a newer program", "aus einem neueren Programm"},
    })));
    EXPECT_STREQ(GetString(MSG_OK), "Jawohl");
    EXPECT_STREQ(GetString(MSG_MENU_CONNECT), "Verbinden...\tV");
    EXPECT_STREQ(GetString(MSG_MAIN_TITLE), "%ld Dateien (%lld %s), %lld %s frei");
    // None of these lost a conversion check or has a usable key, so each keeps its built-in text.
    for (const CatalogEntry* untranslated : {&MSG_ERROR_OPENING, &MSG_YES, &MSG_NO, &MSG_CANCEL, &MSG_DELETE_FAILED,
                                             &MSG_UNKNOWN_HOST, &MSG_CONNECTION_REFUSED}) {
        EXPECT_EQ(GetString(*untranslated), untranslated->builtIn) << untranslated->id;
    }

    // Closing brings back the built-in texts.
    CloseCatalog();
    EXPECT_EQ(GetString(MSG_OK), MSG_OK.builtIn);
}

TEST_F(CatalogTest, UnusableFilesKeepTheOpenCatalog) {
    TempDir dir;
    // good.mo is opened first, so each failure below can be checked against a catalog that is
    // still open.
    ASSERT_TRUE(OpenCatalogFile(dir.Write("good.mo", BuildMoFile({{CatalogOriginal(MSG_OK), "Jawohl"}}))));
    ASSERT_EQ(mkfifo((dir / "fifo.mo").c_str(), 0600), 0);
    const std::string unusable[] = {dir / "missing.mo", dir / "fifo.mo", dir.path(),
                                    dir.Write("text.mo", "msgid \"OK\"\nmsgstr \"Jawohl\"\n")};
    for (const std::string& path : unusable) {
        SCOPED_TRACE(path);
        // A FIFO without a writer would block a plain open for ever.
        auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(OpenCatalogFile(path));
        // The five-second limit catches an open that blocks on the FIFO.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_STREQ(GetString(MSG_OK), "Jawohl");
    }
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG. The codeset and "@" modifier are stripped,
// and each name is followed by its language part. Empty, C, C.UTF-8 and POSIX give nothing. In
// LANGUAGE, "de_AT:fr:de" gives de_AT, de, fr, the second "de" not repeated. Names with '/' or
// ".." are dropped.
TEST(CatalogLanguage, CandidatesFromTheLocaleVariables) {
    using Strings = std::vector<std::string>;
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Strings expected;
    };
    const Case cases[] = {
        {"", "", "", "de_DE.UTF-8", {"de_DE", "de"}},
        {"", "", "", "de_DE.UTF-8@euro", {"de_DE", "de"}},
        {"", "", "", "sv", {"sv"}},
        {"", "fr_FR", "it_IT", "de_DE", {"fr_FR", "fr"}},
        {"", "", "it_IT", "de_DE", {"it_IT", "it"}},
        {"", "", "", "", {}},
        {"", "C", "", "de_DE", {}},
        {"", "", "", "C.UTF-8", {}},
        {"", "", "", "POSIX", {}},
        // LANGUAGE is a list of preferences, used only with a real locale.
        {"de_AT:fr:de", "", "", "en_US.UTF-8", {"de_AT", "de", "fr"}},
        {"de", "", "", "C", {}},
        {"de", "", "", "", {}},
        // Every name becomes a directory name.
        {"", "", "", "../../etc", {}},
        {"", "", "", "de/DE", {}},
        {"../x:pt_BR", "", "", "de_DE", {"pt_BR", "pt"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CatalogLanguageCandidates(c.language, c.lcAll, c.lcMessages, c.lang), c.expected)
            << c.language << " / " << c.lcAll << " / " << c.lcMessages << " / " << c.lang;
    }
}

// Catalogs are looked up as PROGDIR:locale/<name>/LC_MESSAGES/vorlix.mo. "de_AT.UTF-8" tries
// de_AT, then finds de.
TEST_F(CatalogTest, OpenCatalogFindsTheLanguageUnderProgDir) {
    TempDir progdir;
    progdir.Write("locale/de/LC_MESSAGES/vorlix.mo", BuildMoFile({{CatalogOriginal(MSG_OK), "Jawohl"}}));
    ScopedEnvironment environment;
    environment.Set("VORLIX_ASSIGN_PROGDIR", progdir.path());
    environment.Unset("LANGUAGE");
    environment.Unset("LC_ALL");
    environment.Unset("LC_MESSAGES");

    environment.Set("LANG", "de_AT.UTF-8");
    EXPECT_TRUE(OpenCatalog());
    EXPECT_STREQ(GetString(MSG_OK), "Jawohl");

    environment.Set("LC_ALL", "C");
    // Unlike OpenCatalogFile, a failed OpenCatalog leaves no catalog open, so the built-in texts
    // come back.
    EXPECT_FALSE(OpenCatalog());
    EXPECT_EQ(GetString(MSG_OK), MSG_OK.builtIn);

    environment.Set("LC_ALL", "fr_FR.UTF-8");
    EXPECT_FALSE(OpenCatalog());
    EXPECT_EQ(GetString(MSG_OK), MSG_OK.builtIn);

    // A FIFO where the language's catalog should be: passed over, not waited on.
    std::filesystem::create_directories(progdir / "locale/fr_FR/LC_MESSAGES");
    ASSERT_EQ(mkfifo((progdir / "locale/fr_FR/LC_MESSAGES/vorlix.mo").c_str(), 0600), 0);
    environment.Set("LANGUAGE", "fr_FR:de");
    // The FIFO under fr_FR is passed over, and the second preference, de, is opened.
    EXPECT_TRUE(OpenCatalog());
    EXPECT_STREQ(GetString(MSG_OK), "Jawohl");
}

}  // namespace
}  // namespace vorlix
