// The shipped German catalog, read the way the program reads it.
#include <gtest/gtest.h>

#include <string>

#include "BuildInfo.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/RegularFile.h"
#include "ScopedEnvironment.h"
#include "settings/OldSettingsImport.h"
#include "TempDirectory.h"
#include "ui/MenuTemplate.h"

namespace vorlix {
namespace {

class GermanCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The build's data directory holds the compiled catalogs.
        environment_.Set("VORLIX_ASSIGN_PROGDIR", VORLIX_BUILD_DATA_DIR);
        environment_.Unset("LANGUAGE");
        environment_.Unset("LC_ALL");
        environment_.Unset("LC_MESSAGES");
        environment_.Set("LANG", "de_DE.UTF-8");
        ASSERT_TRUE(OpenCatalog());
    }
    void TearDown() override {
        CloseCatalog();
        LocalizeMenus();
    }

private:
    test::ScopedEnvironment environment_;
};

// A text the catalog lacks, or one it translates with other conversions,
// comes back as the built-in text itself.
TEST_F(GermanCatalogTest, TranslatesEveryText) {
    for (const CatalogEntry* entry : AllCatalogEntries()) {
        EXPECT_NE(GetString(*entry), entry->builtIn)
            << "de.po lacks a usable translation of " << entry->id << " \"" << entry->builtIn << "\"";
    }
}

// Paths go into the texts as data: conversions in a file name are printed,
// never used.
TEST_F(GermanCatalogTest, MessagesAboutFilesAreGermanAndKeepThePath) {
    test::TempDir dir;
    const std::string path = dir.Write("100%s %n %d.prefs", "no settings of an earlier version");
    EXPECT_EQ(DescribeReadFileError(path, {ReadFileError::NotRegularFile, 0}), path + " ist keine reguläre Datei");
    EXPECT_EQ(DescribeReadFileError(path, {ReadFileError::TooLarge, 0}), path + " ist zu groß");
    std::string why;
    EXPECT_FALSE(ImportOldSettings(path, &why));
    EXPECT_EQ(why, path + " ist keine Einstellungsdatei einer früheren Version");
}

TEST_F(GermanCatalogTest, MenusAreGerman) {
    LocalizeMenus();
    struct Expected {
        size_t index;
        const char* label;
        char key;
    };
    const Expected table[] = {
        {0, "Projekt", '\0'},        {1, "Verbinden...", 'C'},
        {2, "Trennen", '\0'},        {13, "Beenden", 'Q'},
        {14, "Dateien", '\0'},       {15, "Alle markieren", 'A'},
        {20, "Binär", '\0'},         {33, "Sortieren", '\0'},
        {36, "Einstellungen", '\0'}, {48, "Favoriten", '\0'},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(menuTemplate[e.index].label, e.label);
        EXPECT_EQ(menuTemplate[e.index].key, e.key);
    }
}

}  // namespace
}  // namespace vorlix
