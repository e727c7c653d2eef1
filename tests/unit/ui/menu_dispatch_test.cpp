// The menu dispatch: each item reaches its action, under its precondition,
// as far as the action can be seen without a full server.
#include <filesystem>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "ftp/RemoteSession.h"
#include "platform/Catalog.h"
#include "ReadFile.h"
#include "settings/SettingsFile.h"
#include "ui/MainWindow.h"

namespace vorlix::test {
namespace {

namespace tk = toolkit;
namespace headless = toolkit::headless;

constexpr tk::MenuNumber kQuit{0, 12, tk::kNoSub};

TEST_F(MenusTest, OnlyQuitEndsTheProgram) {
    settingsPath = temp_ / "Vorlix.xml";
    RebuildMenus();
    const std::vector<tk::MenuEntry> strip = Strip();
    const auto numbers = tk::NumberMenuEntries(strip);
    ASSERT_TRUE(numbers);
    size_t picked = 0;
    // "Connect..." and "Sitelist..." open the site list, "Global..." the
    // preferences; the user closes them.
    WindowsShown shown;
    CloseEveryWindowShown(shown);
    for (size_t i = 0; i < strip.size(); ++i) {
        if (strip[i].level == tk::MenuLevel::Title) continue;
        const tk::MenuNumber n = (*numbers)[i];
        SCOPED_TRACE(testing::Message() << n.menu << "," << n.item << "," << n.sub);
        EXPECT_EQ(HandleMenuPick(n), n == kQuit);
        ++picked;
    }
    headless::SetUserStandIn({});
    EXPECT_EQ(shown.siteLists, 2);
    EXPECT_EQ(shown.prefs, 1);
    EXPECT_EQ(picked, kMenuTemplateSize - 2 - 4);  // less the end entry, the Hotlist title and four titles
    // Numbers outside the template, or with a sub-item the entry lacks.
    for (const tk::MenuNumber n : {tk::MenuNumber{0, 13, tk::kNoSub}, tk::MenuNumber{0, 12, 0},
                                   tk::MenuNumber{4, 0, tk::kNoSub}, tk::MenuNumber{9, 0, tk::kNoSub}})
        EXPECT_FALSE(HandleMenuPick(n));
    // "Save settings" was among them.
    EXPECT_TRUE(std::filesystem::exists(settingsPath));
}

TEST_F(MenusTest, ResetAminetDateForgetsTheLastVisitAndMarksTheSettingsChanged) {
    settings.LastAminetDate = 1234;
    settings.LastAMOTD = 99;
    settingsChanged = false;
    EXPECT_FALSE(HandleMenuPick({0, 6, tk::kNoSub}));
    EXPECT_EQ(settings.LastAminetDate, 0u);
    EXPECT_EQ(settings.LastAMOTD, 0u);
    EXPECT_TRUE(settingsChanged);
}

TEST_F(MenusTest, AddCurrentToSitelistAddsAnAnonymousSiteOnPort21OutsideTheHotlist) {
    RebuildMenus();
    settingsPath = temp_ / "Vorlix.xml";
    RememberSettingsAsFiled();
    settings.DefaultProxy = true;
    settingsChanged = false;
    SessionRemote().siteName = "ftp.example.org";
    SessionRemote().remoteDir = "/pub/docs";
    SessionRemote().currentPort = 2121;

    HandleMenuPick({0, 4, tk::kNoSub});
    ASSERT_EQ(siteList.rows.size(), 1u);
    const SiteNode& site = *siteList.rows[0].node;
    EXPECT_EQ(site.SiteName, "ftp.example.org");
    EXPECT_EQ(site.SiteAddress, "ftp.example.org");
    EXPECT_EQ(site.RemoteDir, "/pub/docs");
    EXPECT_EQ(site.Port, 21);
    EXPECT_TRUE(site.Anonymous);
    EXPECT_TRUE(site.Proxy);
    EXPECT_FALSE(site.HotList);
    EXPECT_EQ(Titles().size(), 4u);  // the menus are not rebuilt
    // Saved at once, without the unsaved DefaultProxy: nothing is left for
    // the prompt at exit.
    const std::string saved = ReadFileOrEmpty(settingsPath);
    EXPECT_NE(saved.find("ftp.example.org"), std::string::npos);
    EXPECT_FALSE(settingsChanged);

    // An unsaved change made before still waits for the prompt.
    SessionRemote().siteName = "ftp.example.net";
    settingsChanged = true;
    HandleMenuPick({0, 4, tk::kNoSub});
    ASSERT_EQ(siteList.rows.size(), 2u);
    EXPECT_NE(ReadFileOrEmpty(settingsPath).find("ftp.example.net"), std::string::npos);
    EXPECT_TRUE(settingsChanged);

    // Before any session there is no host to add.
    SessionRemote().siteName.clear();
    settingsChanged = false;
    HandleMenuPick({0, 4, tk::kNoSub});
    EXPECT_EQ(siteList.rows.size(), 2u);
    EXPECT_FALSE(settingsChanged);

    // The file holds both sites, and the preferences as they were filed.
    ASSERT_TRUE(LoadSettings(settingsPath));
    EXPECT_FALSE(settings.DefaultProxy);
    EXPECT_EQ(siteList.rows.size(), 2u);
}

TEST_F(MenusTest, SendFtpCommandSendsTheLineAsTypedAndReportsARefusal) {
    Serve(Answers({"500 'SITE CHMOD': command not understood", "200 NOOP ok"}));
    ftpConnection.connected = true;
    headless::QueueRequesterAnswer(1, "SITE CHMOD 644 a%sb");
    HandleMenuPick({0, 3, tk::kNoSub});
    std::vector<headless::ShownRequester> shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, headless::ShownRequester::Kind::Text);
    EXPECT_EQ(shown[0].title, "Vorlix Request");
    EXPECT_EQ(shown[0].body, "Enter FTP-Command:");
    EXPECT_EQ(shown[0].initial, "");
    EXPECT_EQ(shown[0].maxChars, 254);
    EXPECT_EQ(shown[1].body, "Command returned an error!");

    headless::QueueRequesterAnswer(1, "NOOP");
    HandleMenuPick({0, 3, tk::kNoSub});
    EXPECT_EQ(headless::TakeShownRequesters().size(), 1u);  // the entry only

    HandleMenuPick({0, 3, tk::kNoSub});  // cancelled: nothing is sent
    EXPECT_EQ(ClientSent(), "SITE CHMOD 644 a%sb\r\nNOOP\r\n");
}

TEST_F(MenusTest, ActionsThatNeedAConnectionAskNothingWithoutOne) {
    ShowOneFile(true);
    for (const tk::MenuNumber n : {tk::MenuNumber{0, 3, tk::kNoSub}, tk::MenuNumber{1, 15, tk::kNoSub}}) {
        HandleMenuPick(n);
        EXPECT_TRUE(headless::TakeShownRequesters().empty()) << n.menu << "," << n.item;
    }
    // "Reconnect" before any session: not even a log line.
    HandleMenuPick({0, 2, tk::kNoSub});
    EXPECT_TRUE(WindowLog().empty());
}

TEST_F(MenusTest, DeleteAndRenameReachTheirDialogues) {
    Serve({});
    ftpConnection.connected = true;
    ShowOneFile(true);
    HandleMenuPick({1, 14, tk::kNoSub});
    HandleMenuPick({1, 15, tk::kNoSub});
    EXPECT_EQ(ShownBodies(), (std::vector<std::string>{"Are you sure you want to\ndelete these files?",
                                                       "Old name notes.txt:\nEnter new name:"}));
    EXPECT_EQ(ClientSent(), "");  // both cancelled
}

TEST_F(MenusTest, DisconnectEndsTheSessionAndSaysSo) {
    std::vector<ScriptStep> script = LoginScript();
    Append(script, Answers({"221 Bye"}));
    ASSERT_EQ(ConnectAndList(SiteAt(Listen(script)), true), ConnectAndListResult::Connected);
    ASSERT_EQ(MainWindowState(), MainState::Connected);

    HandleMenuPick({0, 1, tk::kNoSub});
    EXPECT_FALSE(ftpConnection.connected);
    EXPECT_EQ(MainWindowState(), MainState::NotConnected);
    EXPECT_EQ(WindowLog().back(), "Disconnected...");
    EXPECT_EQ(ClientSent(), kLoginDialogue + "QUIT\r\n");
}

TEST_F(MenusTest, IconifyClosesTheMainWindowUntilItComesBack) {
    HandleMenuPick({0, 8, tk::kNoSub});
    EXPECT_FALSE(MainWindowOpen());
    EXPECT_TRUE(tk::WindowIconified(MainWindowId()));
}

TEST_F(MenusTest, LoadAndImportAskForAFileAndSaveAsForANewName) {
    for (const int item : {6, 8, 10}) {
        HandleMenuPick({3, item, tk::kNoSub});
        const auto shown = headless::TakeShownRequesters();
        ASSERT_EQ(shown.size(), 1u) << item;
        EXPECT_EQ(shown[0].kind, headless::ShownRequester::Kind::File) << item;
    }
}

}  // namespace
}  // namespace vorlix::test
