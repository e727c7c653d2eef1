// What makes a fresh or older settings file work on a Linux desktop:
// passive data connections, the desktop's opener as the view command, and
// a site list that is saved at once without the other preferences.
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "ExpectSameSettings.h"
#include "settings_file_fixture.h"

namespace vorlix::test {
namespace {

TEST(DesktopDefaults, FreshSettingsArePassiveAndViewWithTheDesktopOpener) {
    SettingsGlobalsGuard globals;
    SetDefaultSettings(false);
    EXPECT_TRUE(settings.PassiveMode);
    EXPECT_EQ(settings.ViewCommand, "xdg-open %F");
    const Settings missing = MissingKeySettings();
    EXPECT_TRUE(missing.PassiveMode);
    EXPECT_EQ(missing.ViewCommand, "xdg-open %F");
}

// A file that names the data mode keeps it, at the root and for a site.
TEST_F(SettingsFileTest, TheFilesDataModeIsKept) {
    struct Case {
        const char* name;
        std::string body;
        bool passive;
        uint8_t siteMode;
    };
    const Case cases[] = {
        {"nothing said", "", true, DATA_MODE_DEFAULT},
        {"active", IntegerKey("PassiveMode", "0"), false, DATA_MODE_DEFAULT},
        {"passive", IntegerKey("PassiveMode", "1"), true, DATA_MODE_DEFAULT},
        {"an active site", IntegerKey("PassiveMode", "1") + SiteListKey({IntegerKey("DataMode", "1")}), true,
         DATA_MODE_ACTIVE},
        {"a passive site", IntegerKey("PassiveMode", "0") + SiteListKey({IntegerKey("DataMode", "2")}), false,
         DATA_MODE_PASSIVE},
    };
    for (const Case& c : cases) {
        const std::string path = Path("Vorlix.xml");
        WriteText(path, Document(c.body));
        ASSERT_TRUE(LoadSettings(path)) << c.name;
        EXPECT_EQ(settings.PassiveMode, c.passive) << c.name;
        if (!siteList.rows.empty()) {
            EXPECT_EQ(siteList.rows[0].node->DataMode, c.siteMode) << c.name;
        }
        // And it stays so through a save.
        ASSERT_TRUE(SaveSettings(path)) << c.name;
        ASSERT_TRUE(LoadSettings(path)) << c.name;
        EXPECT_EQ(settings.PassiveMode, c.passive) << c.name;
    }
}

TEST_F(SettingsFileTest, AnAmigaViewerFromAFileGivesWayToTheDesktopOpener) {
    struct Case {
        const char* command;
        bool replaced;
    };
    const Case cases[] = {
        {"SYS:Utilities/MultiView %F", true},
        {"sys:utilities/multiview %F PUBSCREEN %P", true},
        {"SYS:Utilities/MultiView", true},
        {"SYS:Utilities/MultiViewer %F", false},
        {"Work:MultiView %F", false},
        {"xdg-open %F", false},
        {"less %F", false},
    };
    for (const Case& c : cases) {
        CapturedLog log;
        ASSERT_TRUE(LoadSettingsFromMemory(Document(StringKey("ViewCommand", c.command)))) << c.command;
        EXPECT_EQ(settings.ViewCommand, c.replaced ? std::string("xdg-open %F") : std::string(c.command));
        const std::vector<std::string> expected =
            c.replaced ? std::vector<std::string>{FormatText(GetString(MSG_VIEW_COMMAND_REPLACED), c.command,
                                                             "xdg-open %F")}
                       : std::vector<std::string>{};
        EXPECT_EQ(log.Lines(), expected) << c.command;
    }
}

// The user changes a preference without saving it, then adds a site: the
// site goes into the file at once, the preference does not.
TEST_F(SettingsFileTest, SavingTheSiteListKeepsThePreferencesAsLastFiled) {
    const std::string path = Path("Vorlix.xml");
    WriteText(path, Document(IntegerKey("LogLines", "50") + SiteListKey({StringKey("SiteName", "Old")})));
    ASSERT_TRUE(LoadSettings(path));
    settings.LogLines = 321;
    settings.PassiveMode = false;
    SiteNode& added = AppendSite("Added");
    added.Password = "secret";

    ASSERT_TRUE(SaveSiteList(path));
    EXPECT_EQ(settings.LogLines, 321) << "the live preferences stay as the user set them";
    EXPECT_EQ(store_->passwords.size(), 1u) << "the new site's password is in the store";

    const Settings live = settings;
    ASSERT_TRUE(LoadSettings(path));
    EXPECT_EQ(settings.LogLines, 50);
    EXPECT_TRUE(settings.PassiveMode);
    ASSERT_EQ(siteList.rows.size(), 2u);
    EXPECT_EQ(siteList.rows[1].node->SiteName, "Added");

    // A full save makes the changed preferences the filed ones.
    settings = live;
    ASSERT_TRUE(SaveSettings(path));
    AppendSite("Later");
    settings.LogLines = 7;
    ASSERT_TRUE(SaveSiteList(path));
    ASSERT_TRUE(LoadSettings(path));
    EXPECT_EQ(settings.LogLines, 321);
    ASSERT_EQ(siteList.rows.size(), 3u);
    EXPECT_EQ(siteList.rows[2].node->SiteName, "Later");
}

// A certificate trusted for an address is kept like a site added: the
// saving of the site list writes it, whatever preferences it leaves out.
TEST_F(SettingsFileTest, SavingTheSiteListWritesTheCertificatesTrustedSince) {
    const std::string path = Path("Vorlix.xml");
    WriteText(path, Document(IntegerKey("LogLines", "50")));
    ASSERT_TRUE(LoadSettings(path));
    settings.LogLines = 321;
    settings.TrustedCertificates = {{"ftp.example.org", 990, "AA:BB"}};

    ASSERT_TRUE(SaveSiteList(path));
    ASSERT_TRUE(LoadSettings(path));
    EXPECT_EQ(settings.LogLines, 50);
    EXPECT_EQ(TrustedCertificatesText(settings.TrustedCertificates), "ftp.example.org 990 AA:BB\n");

    // And so does every later saving of the site list, the trust removed too.
    settings.TrustedCertificates.clear();
    ASSERT_TRUE(SaveSiteList(path));
    ASSERT_TRUE(LoadSettings(path));
    EXPECT_TRUE(settings.TrustedCertificates.empty());
}

// Fresh defaults count as filed once start-up says so.
TEST_F(SettingsFileTest, SavingTheSiteListAfterAStartWithoutAFileWritesTheDefaults) {
    SetDefaultSettings(false);
    RememberSettingsAsFiled();
    settings.LogLines = 999;
    AppendSite("First");
    const std::string path = Path("new/Vorlix.xml");
    ASSERT_TRUE(SaveSiteList(path));
    ASSERT_TRUE(LoadSettings(path));
    EXPECT_EQ(settings.LogLines, 200);
    ASSERT_EQ(siteList.rows.size(), 1u);
    EXPECT_EQ(siteList.rows[0].node->SiteName, "First");
}

}  // namespace
}  // namespace vorlix::test
