// The four menu commands, driven through the headless toolkit's file
// requester.
#include <cstdlib>

#include "settings/SortMode.h"
#include "platform/CatalogTexts.h"
#include "iff_test_builder.h"
#include "ui/SettingsCommands.h"
#include "settings_file_fixture.h"
#include "ui/MainWindow.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix::test {
namespace {

namespace headless = toolkit::headless;

// Each test runs with the headless toolkit, PROGDIR: pointing at the test directory, settingsPath
// at Vorlix.xml there, both flags down and sort mode 0.
class SettingsCommandsTest : public SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        environment_.Set("VORLIX_UI", "headless");
        environment_.Set("VORLIX_ASSIGN_PROGDIR", dir_);
        int argc = 1;
        char name[] = "settings_commands_test";
        char* argv[] = {name, nullptr};
        ASSERT_TRUE(toolkit::InitToolkit(argc, argv));
        headless::ClearQueuedAnswers();
        // Drops requesters recorded before the test, so each test sees only its own.
        headless::TakeShownRequesters();
        settingsPath = Path("Vorlix.xml");
        settingsChanged = false;
        hotlistStale = false;
        sortMode = 0;
    }
    void TearDown() override {
        CloseMainWindow();
        toolkit::ShutdownToolkit();
        SettingsFileTest::TearDown();
    }
    // Writes a settings file whose only mark is LogLines.
    std::string WriteSettingsFile(const std::string& name, int logLines) {
        // The file also holds one site, named from the file name, so a test can tell from the site
        // list whether the file was loaded.
        const std::string path = Path(name);
        WriteText(path, Document(IntegerKey("LogLines", std::to_string(logLines)) +
                                 SiteListKey({StringKey("SiteName", "from " + name)})));
        return path;
    }
};

// Loading another file takes its values and raises settingsChanged and hotlistStale, yet
// settingsPath still names Vorlix.xml.
TEST_F(SettingsCommandsTest, LoadAsksLoadsAndRaisesTheFlags) {
    WriteSettingsFile("other.xml", 321);
    headless::QueueFileRequestAnswer(dir_, {"other.xml"});
    LoadSettingsCommand();
    EXPECT_EQ(settings.LogLines, 321);
    ASSERT_EQ(siteList.rows.size(), 1u);
    EXPECT_TRUE(settingsChanged);
    EXPECT_TRUE(hotlistStale);
    EXPECT_EQ(settingsPath, Path("Vorlix.xml"));

    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 1u);
    // One file requester is shown, titled with the catalog string and opening in the settings
    // file's drawer with Vorlix.xml as the starting name.
    EXPECT_EQ(shown[0].kind, headless::ShownRequester::Kind::File);
    EXPECT_EQ(shown[0].title, GetString(MSG_SELECT_SETTINGS_FILE));
    EXPECT_EQ(shown[0].body, dir_);  // "PROGDIR:" of the settings file
    EXPECT_EQ(shown[0].initial, "Vorlix.xml");
}

// An unclosed root element makes broken.xml unreadable; LogLines and the single site mine stay as
// they were.
TEST_F(SettingsCommandsTest, CancelledOrUnreadableChoiceKeepsTheSettings) {
    settings.LogLines = 55;
    AppendSite("mine");
    LoadSettingsCommand();  // nothing queued: the requester is cancelled
    EXPECT_FALSE(settingsChanged);
    EXPECT_FALSE(hotlistStale);

    WriteText(Path("broken.xml"), "<vorlix-settings>");
    headless::QueueFileRequestAnswer(dir_, {"broken.xml"});
    LoadSettingsCommand();
    EXPECT_EQ(settings.LogLines, 55);
    ASSERT_EQ(siteList.rows.size(), 1u);
    EXPECT_EQ(siteList.rows[0].node->SiteName, "mine");
}

TEST_F(SettingsCommandsTest, PathsLongerThanTheLimitAreRefusedNotCut) {
    // A drawer plus name one character over 2047: cutting it would name
    // another file, so nothing is loaded.
    WriteSettingsFile("x.xml", 999);
    // The drawer is padded with slashes to 2043 characters, so with the 5 of x.xml the path is
    // 2048 long; padded to 2042 the total is 2047 and the load goes ahead. Both need dir_ to be at
    // most 2042 characters.
    const std::string longDrawer = dir_ + std::string(2043 - dir_.size(), '/');
    headless::QueueFileRequestAnswer(longDrawer, {"x.xml"});
    LoadSettingsCommand();
    EXPECT_NE(settings.LogLines, 999);
    EXPECT_FALSE(settingsChanged);

    const std::string fits = dir_ + std::string(2042 - dir_.size(), '/');
    headless::QueueFileRequestAnswer(fits, {"x.xml"});
    LoadSettingsCommand();
    EXPECT_EQ(settings.LogLines, 999);
}

// Save takes the window position and size from MainWindowGeometry and the order from sortMode, not
// from the settings fields, which are set to 1 just before; loading the file into fresh Settings
// shows what was written.
TEST_F(SettingsCommandsTest, SaveCopiesWindowAndSortOrderAndClearsTheFlag) {
    settings = MissingKeySettings();
    settings.LeftEdge = 120;
    settings.TopEdge = 80;
    settings.Width = 700;
    settings.Height = 500;
    ASSERT_GT(OpenMainWindow(false), 0);
    WindowGeometry window;
    ASSERT_TRUE(MainWindowGeometry(window));
    settings.LeftEdge = settings.TopEdge = settings.Width = settings.Height = 1;
    sortMode = 1;
    settingsChanged = true;

    SaveSettingsCommand();
    EXPECT_FALSE(settingsChanged);
    settings = Settings{};
    ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));
    EXPECT_EQ(settings.LeftEdge, window.left);
    EXPECT_EQ(settings.TopEdge, window.top);
    EXPECT_EQ(settings.Width, window.width);
    EXPECT_EQ(settings.Height, window.height);
    EXPECT_EQ(settings.SortMode, 1);
}

// Vorlix.xml cannot be written beneath a plain file, yet the flag is still cleared.
TEST_F(SettingsCommandsTest, SaveClearsTheFlagEvenWhenTheWriteFails) {
    WriteText(Path("plain-file"), "x");
    settingsPath = Path("plain-file/Vorlix.xml");
    settingsChanged = true;
    SaveSettingsCommand();
    EXPECT_FALSE(settingsChanged);
}

// Save As writes copy.xml but leaves settingsPath at Vorlix.xml; reading copy.xml back gives 4242.
TEST_F(SettingsCommandsTest, SaveAsWritesTheChosenFileAndKeepsThePath) {
    settings = MissingKeySettings();
    settings.LogLines = 4242;
    settingsChanged = true;
    headless::QueueFileRequestAnswer(dir_, {"copy.xml"});
    SaveSettingsAsCommand();
    EXPECT_FALSE(settingsChanged);
    EXPECT_EQ(settingsPath, Path("Vorlix.xml"));
    settings.LogLines = 0;
    ASSERT_TRUE(LoadSettings(Path("copy.xml")));
    EXPECT_EQ(settings.LogLines, 4242);

    // Cancelled: no file, the flag stays.
    settingsChanged = true;
    SaveSettingsAsCommand();
    EXPECT_TRUE(settingsChanged);
}

TEST_F(SettingsCommandsTest, ImportAsksWithoutAFileNameAndRaisesTheFlags) {
    // An old file with one site record holding only its name.
    Bytes site;
    Put32(site, 0x40);  // presence mask: SiteName
    Put32(site, 0);
    Put32(site, 0);
    // The record is zero-filled to 28 bytes after its three leading words, then takes the name and
    // a closing NUL.
    site.resize(28, 0);
    const Bytes name = TextBytes("imported");
    site.insert(site.end(), name.begin(), name.end());
    site.push_back(0);
    // A FORM of type PREF holding a PRHD chunk of 6 zero bytes and the site record as an FWSO
    // chunk.
    const Bytes file = Form("PREF", {Chunk("PRHD", Bytes(6, 0)), Chunk("FWSO", site)});
    WriteText(Path("old.prefs"), std::string(file.begin(), file.end()));
    // The site mine is replaced: after the import the list holds only the imported site.
    AppendSite("mine");

    headless::QueueFileRequestAnswer(dir_, {"old.prefs"});
    ImportOldSettingsCommand();
    ASSERT_EQ(siteList.rows.size(), 1u);
    EXPECT_EQ(siteList.rows[0].node->SiteName, "imported");
    EXPECT_TRUE(settingsChanged);
    EXPECT_TRUE(hotlistStale);
    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, GetString(MSG_SELECT_SETTINGS_FILE));
    // Unlike Load, Import offers no starting file name.
    EXPECT_EQ(shown[0].initial, "");
}

}  // namespace
}  // namespace vorlix::test
