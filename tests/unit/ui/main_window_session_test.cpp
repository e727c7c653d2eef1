// The main window's input against the recording pyftpdlib server on
// loopback: double-clicks on the file list, the cached-directory drop-down
// and the Site field, with the session hooks a running program installs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MainWindowSessionFixture.h"
#include "core/Operation.h"
#include "core/Session.h"
#include "app/SessionHooks.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "ftp/EngineHooks.h"
#include "ftp/ControlConnection.h"
#include "ftp/RemoteSession.h"
#include "listing/FileListView.h"
#include "platform/LogLine.h"
#include "platform/Wait.h"
#include "settings/Settings.h"
#include "ui/AppMessages.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "ui/UploadQueue.h"
#include "ui/toolkit/AppPort.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix::test {
namespace {

class MainWindowSessionTest : public MainWindowSessionFixture {};

TEST_F(MainWindowSessionTest, ADoubleClickOpensOnlyWhenBothClicksHitTheSameRow) {
    temp_.Write("root/a.txt", "A");
    temp_.Write("root/b.txt", "B");
    Connect();
    const tk::WindowId w = MainWindowId();
    headless::ClickRow(w, GID_FILELIST, RowOf("a.txt"));
    HandleMainWindowInput(true);
    EXPECT_EQ(MainWindowState(), MainState::RowsTagged);
    // The second click lands on another row: nothing is opened.
    headless::ClickRow(w, GID_FILELIST, RowOf("b.txt"), true);
    HandleMainWindowInput(true);
    EXPECT_EQ(CommandCount("RETR"), 0);
    EXPECT_EQ(lastClickedRow, RowOf("b.txt"));

    // Both on b.txt: it is downloaded into the local drawer.
    headless::ClickRow(w, GID_FILELIST, RowOf("b.txt"), true);
    HandleMainWindowInput(true);
    EXPECT_EQ(Local("b.txt"), "B");
    EXPECT_EQ(Local("a.txt"), "(missing)");
    EXPECT_FALSE(headless::BusyPointer(w));
}

TEST_F(MainWindowSessionTest, ALinkToAFileDownloadsEveryTaggedRow) {
    temp_.Write("root/a.txt", "A");
    temp_.Write("root/target.txt", "T");
    fs::create_symlink("target.txt", fs::path(Root()) / "link");
    Connect();
    const tk::WindowId w = MainWindowId();
    headless::ClickRow(w, GID_FILELIST, RowOf("a.txt"));
    headless::ClickRow(w, GID_FILELIST, RowOf("link"), false, true);
    HandleMainWindowInput(true);
    ReportDoubleClick(RowOf("link"));
    HandleMainWindowInput(true);
    EXPECT_EQ(CommandCount("CWD link"), 1);
    EXPECT_EQ(Local("a.txt"), "A");
    EXPECT_EQ(Local("link"), "T");
    EXPECT_EQ(Local("target.txt"), "(missing)");
}

TEST_F(MainWindowSessionTest, ADirectoryIsEnteredAndTheDropDownGoesBackThroughTheCache) {
    temp_.Write("root/top.txt", "top");
    temp_.Write("root/sub/inner.txt", "inner");
    settings.CacheSize = 5;
    Connect();
    const tk::WindowId w = MainWindowId();
    headless::ClickRow(w, GID_FILELIST, RowOf("sub"));
    headless::ClickRow(w, GID_FILELIST, RowOf("sub"), true);
    HandleMainWindowInput(true);
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"inner.txt"});
    EXPECT_EQ(tk::GadgetText(w, GID_DRAWER), "/sub");
    EXPECT_EQ(MainWindowState(), MainState::Connected);
    EXPECT_EQ(lastClickedRow, -1);
    EXPECT_EQ(tk::AttachedRows(w, GID_FILELIST), &fileList->rows);

    // "/" is the second choice now; picking it lists nothing anew.
    headless::ClickGadget(w, GID_DIRCHOOSER, 1);
    HandleMainWindowInput(true);
    EXPECT_EQ(tk::GadgetText(w, GID_DRAWER), "/");
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"sub", "top.txt"}));
    EXPECT_EQ(CommandCount("LIST"), 2);
}

// Return on the file list opens the current row as a double-click does:
// the first row of a new listing, or the row last clicked; in a text field
// Return stays the field's.
TEST_F(MainWindowSessionTest, ReturnOnTheFileListOpensTheCurrentRow) {
    temp_.Write("root/top.txt", "top");
    temp_.Write("root/sub/inner.txt", "inner");
    temp_.Write("root/sub/other.txt", "other");
    Connect();
    const tk::WindowId w = MainWindowId();
    auto returnKey = [&](tk::GadgetId focused) {
        tk::RawInput input;
        input.key = tk::RawKey::Return;
        input.focused = focused;
        input.inTextField = focused != GID_FILELIST;
        return headless::InjectRawInput(w, input);
    };
    EXPECT_FALSE(returnKey(GID_DRAWER));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"sub", "top.txt"}));
    EXPECT_EQ(CommandCount("CWD"), 0);

    // Nothing clicked: the first row is current.
    EXPECT_TRUE(returnKey(GID_FILELIST));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"inner.txt", "other.txt"}));
    EXPECT_EQ(tk::GadgetText(w, GID_DRAWER), "/sub");
    EXPECT_EQ(lastClickedRow, -1);

    // A row untagged again by its second click is still current: Return
    // tags it and fetches it alone.
    headless::ClickRow(w, GID_FILELIST, RowOf("other.txt"));
    headless::ClickRow(w, GID_FILELIST, RowOf("other.txt"), false, true);
    HandleMainWindowInput(true);
    EXPECT_TRUE(returnKey(GID_FILELIST));
    EXPECT_EQ(Local("other.txt"), "other");
    EXPECT_EQ(Local("inner.txt"), "(missing)");

    headless::ClickRow(w, GID_FILELIST, RowOf("inner.txt"));
    HandleMainWindowInput(true);
    EXPECT_TRUE(returnKey(GID_FILELIST));
    EXPECT_EQ(Local("inner.txt"), "inner");
    EXPECT_EQ(CommandCount("RETR"), 2);
    EXPECT_FALSE(headless::BusyPointer(w));
}

TEST_F(MainWindowSessionTest, AFailedChangeOfDirectoryIsReportedAndTheListStays) {
    temp_.Write("root/gone/x", "x");
    temp_.Write("root/kept.txt", "k");
    Connect();
    fs::remove_all(fs::path(Root()) / "gone");
    headless::TakeShownRequesters();
    const tk::WindowId w = MainWindowId();
    headless::ClickRow(w, GID_FILELIST, RowOf("gone"));
    headless::ClickRow(w, GID_FILELIST, RowOf("gone"), true);
    HandleMainWindowInput(true);
    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].body, "Remote CD failed.\ngone: The server said: 550 No such file or directory.");
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"gone", "kept.txt"}));
    EXPECT_TRUE(ftpConnection.connected);
}

// The Drawer field holds 119 characters; a session deeper than that is
// read again where it is, by Reload and after the changes that reload.
TEST_F(MainWindowSessionTest, ReloadsReadTheWholeOfALongRemotePath) {
    const std::string deep = "deep/" + std::string(70, 'a') + "/" + std::string(70, 'b');
    temp_.Write("root/" + deep + "/first.txt", "1");
    const std::string dropped = temp_.Write("local/dropped.txt", "dropped");
    Serve();
    SiteNode site = RecordingSite();
    site.RemoteDir = "/" + deep;
    ASSERT_EQ(ConnectAndList(site, false), ConnectAndListResult::Connected);
    ASSERT_EQ(SessionRemote().remoteDir, "/" + deep);
    ASSERT_EQ(ShownNames(), std::vector<std::string>{"first.txt"});
    const tk::WindowId w = MainWindowId();
    ASSERT_LT(tk::GadgetText(w, GID_DRAWER).size(), SessionRemote().remoteDir.size());
    headless::TakeShownRequesters();

    temp_.Write("root/" + deep + "/second.txt", "2");
    headless::ClickGadget(w, GID_TOOLBAR, 3);  // "Reload"
    HandleMainWindowInput(true);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"first.txt", "second.txt"}));

    headless::DropFiles(w, {dropped});
    HandleMainWindowInput(true);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"dropped.txt", "first.txt", "second.txt"}));

    headless::QueueRequesterAnswer(1, std::string("made"));
    headless::ClickGadget(w, GID_TOOLBAR, 6);  // "Create directory"
    HandleMainWindowInput(true);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"made", "dropped.txt", "first.txt", "second.txt"}));

    EXPECT_EQ(SessionRemote().remoteDir, "/" + deep);
    EXPECT_EQ(CommandCount("CWD /" + deep), 4) << "the connect, then each read again";
    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 1u) << "only the name of the new directory is asked for";
    EXPECT_EQ(shown[0].body, "Enter name of directory");
}

TEST_F(MainWindowSessionTest, TheSiteFieldConnectsByAddressAndAnEmptyFieldDisconnects) {
    temp_.Write("root/sub/inner.txt", "inner");
    Serve();
    sessionState.lastSiteListName = "Old entry";
    headless::QueueRequesterAnswer(1, std::string("p"));  // the password requester
    const tk::WindowId w = MainWindowId();
    headless::TypeText(w, GID_SITE, "ftp://u@127.0.0.1:" + std::to_string(server_->Port()) + "/sub");
    HandleMainWindowInput(true);
    ASSERT_TRUE(ftpConnection.connected);
    EXPECT_EQ(sessionState.currentSite->LoginName, "u");
    EXPECT_FALSE(sessionState.currentSite->Anonymous);
    EXPECT_EQ(sessionState.currentSite->Port, server_->Port());
    EXPECT_EQ(SessionRemote().remoteDir, "/sub");
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"inner.txt"});
    EXPECT_TRUE(sessionState.lastSiteListName.empty());
    EXPECT_EQ(MainWindowState(), MainState::Connected);

    headless::TypeText(w, GID_SITE, "");
    HandleMainWindowInput(true);
    EXPECT_FALSE(ftpConnection.connected);
    EXPECT_EQ(MainWindowState(), MainState::NotConnected);
    EXPECT_TRUE(SessionRemote().siteName.empty());
    EXPECT_EQ(logList.back(), "Disconnected...");
    EXPECT_EQ(Commands().back(), "QUIT");
}

TEST_F(MainWindowSessionTest, DroppedFilesAreUploadedTogetherAndTheListIsReadAgain) {
    temp_.Write("root/old.txt", "old");
    const std::string a = temp_.Write("local/a.bin", std::string("\0\1\2 binary", 9));
    const std::string b = temp_.Write("local/b.txt", "bee");
    temp_.Write("local/drawer/inside.txt", "not sent");
    Connect();
    const long listingsBefore = CommandCount("LIST") + CommandCount("MLSD");
    // The drawer, a missing file and a FIFO are left out; the files go up.
    const std::string fifo = temp_ / "local/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    headless::DropFiles(MainWindowId(), {a, temp_ / "local/drawer", temp_ / "local/missing", fifo, b});
    HandleMainWindowInput(true);

    EXPECT_EQ(CommandCount("STOR"), 2);
    std::ifstream sent(fs::path(Root()) / "a.bin", std::ios::binary);
    std::stringstream content;
    content << sent.rdbuf();
    EXPECT_EQ(content.str(), std::string("\0\1\2 binary", 9));
    EXPECT_FALSE(fs::exists(fs::path(Root()) / "inside.txt"));
    // Read again from the server: the new files are shown.
    EXPECT_GT(CommandCount("LIST") + CommandCount("MLSD"), listingsBefore);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"a.bin", "b.txt", "old.txt"}));
    EXPECT_TRUE(uploadQueue.rows.empty());
    EXPECT_FALSE(dropPending);
    EXPECT_FALSE(headless::BusyPointer(MainWindowId()));
}

TEST_F(MainWindowSessionTest, DropsAreIgnoredWhileNotConnectedOrInsideARunningOperation) {
    const std::string a = temp_.Write("local/a.txt", "A");
    headless::DropFiles(MainWindowId(), {a});
    HandleMainWindowInput(true);
    EXPECT_TRUE(uploadQueue.rows.empty());
    EXPECT_FALSE(dropPending);

    Connect();
    // Served from inside a connect or transfer wait: not taken.
    headless::DropFiles(MainWindowId(), {a});
    HandleMainWindowInput(false);
    EXPECT_TRUE(uploadQueue.rows.empty());
    EXPECT_EQ(CommandCount("STOR"), 0);
}

TEST_F(MainWindowSessionTest, AQueuedRowNamesTheFullPathWithTheSize) {
    const std::string a = temp_.Write("local/a.txt", "12345");
    QueueUpload(a);
    QueueUpload(temp_ / "local");
    ASSERT_EQ(uploadQueue.rows.size(), 1u);
    EXPECT_TRUE(dropPending);
    const DirEntry* entry = uploadQueue.Entry(0);
    EXPECT_EQ(entry->name, a);
    EXPECT_EQ(entry->size, 5);
    EXPECT_EQ(entry->mode, MODE_FILE);
    // Not connected when the queue comes due: it is emptied, nothing sent.
    UploadPendingDrops();
    EXPECT_TRUE(uploadQueue.rows.empty());
    EXPECT_FALSE(dropPending);
}

TEST_F(MainWindowSessionTest, FilesOpenedThroughTheDesktopAreUploadedOnlyWhileConnected) {
    const std::string a = temp_.Write("local/a.txt", "A");
    const std::string b = temp_.Write("local/b.txt", "B");
    tk::PostAppMessage({tk::AppRequest::OpenFile, a});
    EXPECT_TRUE(HandleAppMessages());
    EXPECT_TRUE(uploadQueue.rows.empty());

    Connect();
    tk::PostAppMessage({tk::AppRequest::OpenFile, a});
    tk::PostAppMessage({tk::AppRequest::OpenFile, b});
    EXPECT_TRUE(HandleAppMessages());
    EXPECT_EQ(CommandCount("STOR"), 2);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_FALSE(dropPending);
}

TEST_F(MainWindowSessionTest, HideShowAndQuitFromTheDesktop) {
    const tk::WindowId w = MainWindowId();
    tk::PostAppMessage({tk::AppRequest::Hide, {}});
    // A request wakes the main loop's wait until all are taken.
    EXPECT_EQ(Wait(SIG_APP, {}, 2000).signals, SIG_APP);
    EXPECT_TRUE(HandleAppMessages());
    EXPECT_EQ(Wait(SIG_APP, {}, 0).signals, 0u);
    EXPECT_FALSE(MainWindowOpen());
    tk::PostAppMessage({tk::AppRequest::Show, {}});
    EXPECT_TRUE(HandleAppMessages());
    EXPECT_TRUE(MainWindowOpen());
    // Activate brings an iconified window back.
    ASSERT_TRUE(tk::IconifyWindow(w));
    tk::PostAppMessage({tk::AppRequest::ToFront, {}});
    EXPECT_TRUE(HandleAppMessages());
    EXPECT_TRUE(MainWindowOpen());
    // A quit while hidden opens the window first; later requests of the
    // same batch are still handled.
    tk::PostAppMessage({tk::AppRequest::Hide, {}});
    tk::PostAppMessage({tk::AppRequest::Quit, {}});
    EXPECT_FALSE(HandleAppMessages());
    EXPECT_TRUE(MainWindowOpen());
    tk::AppMessage left;
    EXPECT_FALSE(tk::NextAppMessage(left));
}

tk::InputEvent MenuPick(tk::MenuNumber number) {
    tk::InputEvent e;
    e.cls = tk::EventClass::MenuPick;
    e.menu = number.menu;
    e.item = number.item;
    e.sub = number.sub;
    return e;
}

bool MenuDisabled(const std::string& label) {
    for (const tk::MenuEntry& entry : headless::MenuStripEntries(MainWindowId()))
        if (entry.label == label) return entry.disabled;
    ADD_FAILURE() << "no menu entry " << label;
    return false;
}

// While an operation runs, input that would talk to the server or replace
// the session or the list is refused with one log line each, and nothing
// of it runs later; tagging and sorting stay live. The menu items and
// toolbar buttons of the refused actions are greyed meanwhile and come
// back as the window's state says.
TEST_F(MainWindowSessionTest, AnOperationRefusesServerActionsAndGreysThem) {
    settings.ToolBar = true;
    CloseMainWindow();
    ASSERT_EQ(OpenMainWindow(false), 2);
    temp_.Write("root/a.txt", "A");
    fs::create_directories(Root() + "/sub");
    Connect();
    const tk::WindowId w = MainWindowId();
    const size_t sent = Commands().size();
    const std::string local = temp_.Write("local/up.txt", "U");
    {
        const OperationScope operation;
        for (const char* label : {"Connect...", "Disconnect", "Parent", "Get", "Delete", "Global...", "Load settings..."})
            EXPECT_TRUE(MenuDisabled(label)) << label;
        for (const char* label : {"Tag all", "Quit", "About...", "Show dot-files", "by date"}) EXPECT_FALSE(MenuDisabled(label)) << label;
        for (int button = 0; button < 11; ++button) EXPECT_TRUE(tk::ToolbarButtonDisabled(w, GID_TOOLBAR, button));

        // What a user could still send: a shortcut or a click that came
        // before the greying, a double-click, the Site field, a drop.
        headless::InjectEvent(w, MenuPick({1, 8, -1}));  // Parent
        tk::InputEvent reload;
        reload.cls = tk::EventClass::GadgetUp;
        reload.gadget = GID_TOOLBAR;
        reload.code = 3;
        headless::InjectEvent(w, reload);
        fileList->rows[static_cast<size_t>(RowOf("sub"))].tagged = true;
        lastClickedRow = RowOf("sub");
        ReportDoubleClick(RowOf("sub"));
        headless::TypeText(w, GID_SITE, "");
        headless::DropFiles(w, {local});
        headless::InjectEvent(w, MenuPick({1, 0, -1}));  // Tag all
        HandleMainWindowInput(false);

        EXPECT_EQ(BusyLines(), 5);
        for (const tk::ListRow& row : fileList->rows) EXPECT_TRUE(row.tagged);
        EXPECT_TRUE(ftpConnection.connected);
    }
    HandleMainWindowInput(true);
    EXPECT_EQ(Commands().size(), sent);
    EXPECT_EQ(BusyLines(), 5);
    EXPECT_TRUE(uploadQueue.rows.empty());
    EXPECT_FALSE(MenuDisabled("Parent"));
    EXPECT_FALSE(tk::ToolbarButtonDisabled(w, GID_TOOLBAR, 3));

    // Disconnected, the buttons that need a connection stay grey.
    Disconnect();
    RefreshMainWindowState();
    {
        const OperationScope operation;
        EXPECT_TRUE(tk::ToolbarButtonDisabled(w, GID_TOOLBAR, 0));
    }
    EXPECT_FALSE(tk::ToolbarButtonDisabled(w, GID_TOOLBAR, 0));
    EXPECT_TRUE(tk::ToolbarButtonDisabled(w, GID_TOOLBAR, 3));
}

// "Quit" picked inside an operation's wait ends the operation: the wait's
// input hook says so, and nothing queued after the pick runs.
TEST_F(MainWindowSessionTest, QuitInsideAnOperationEndsItsWait) {
    temp_.Write("root/a.txt", "A");
    Connect();
    ASSERT_FALSE(fileList->rows.empty());
    const size_t sent = Commands().size();
    const tk::WindowId w = MainWindowId();
    const OperationScope operation;
    headless::InjectEvent(w, MenuPick({0, 12, -1}));  // Quit
    headless::InjectEvent(w, MenuPick({1, 0, -1}));   // Tag all, after it
    EXPECT_TRUE(ServeOperationWait(SIG_WINDOW));
    EXPECT_TRUE(quitRequested);
    for (const tk::ListRow& row : fileList->rows) EXPECT_FALSE(row.tagged);
    EXPECT_EQ(Commands().size(), sent);
}

}  // namespace
}  // namespace vorlix::test
