// The main window's input against the recording pyftpdlib server on
// loopback: double-clicks on the file list, the cached-directory drop-down
// and the Site field, with the session hooks a running program installs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ServerProcess.h"
#include "TempDirectory.h"
#include "core/Session.h"
#include "core/SessionHooks.h"
#include "core/SessionState.h"
#include "ftp/FtpConnection.h"
#include "ftp/RemoteSession.h"
#include "listing/FileListView.h"
#include "platform/LogLine.h"
#include "settings/Settings.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;
namespace tk = toolkit;
namespace headless = toolkit::headless;

class MainWindowSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        int argc = 0;
        ASSERT_TRUE(tk::InitToolkit(argc, nullptr));
        InstallSessionHooks();
        SetDefaultSettings(false);
        settings.Log = true;
        settings.LogLines = 200;
        settings.PassiveMode = true;
        settings.LocalDir = Drawer();
        headless::ClearQueuedAnswers();
        fs::create_directories(Root());
        fs::create_directories(Drawer());
        ASSERT_EQ(OpenMainWindow(false), 2);
    }
    void TearDown() override {
        if (ftpConnection.connected) Disconnect();
        CloseMainWindow();
        tk::ShutdownToolkit();
        headless::ClearQueuedAnswers();
        SetLogSink({});
        ClearLog();
        sessionState = SessionState{};
        remoteSession = RemoteSession{};
        SetDefaultSettings(false);
    }

    void Serve() {
        server_.reset(RecordingServer(Root(), temp_ / "commands", {"--cwd-names-file"}));
        ASSERT_NE(server_->Port(), 0);
    }
    // Connects as "u" and lists the server's root.
    void Connect() {
        Serve();
        SiteNode site;
        site.SiteName = "recording";
        site.SiteAddress = "127.0.0.1";
        site.Port = server_->Port();
        site.LoginName = "u";
        site.Password = "p";
        site.passwordKnown = true;
        ASSERT_EQ(ConnectAndList(site, false), SESSION_CONNECTED);
    }

    static int RowOf(const std::string& name) {
        for (size_t i = 0; fileList && i < fileList->rows.size(); ++i)
            if (fileList->Entry(i)->name.starts_with(name)) return static_cast<int>(i);
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    static std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        for (size_t i = 0; fileList && i < fileList->rows.size(); ++i) names.push_back(fileList->Entry(i)->name);
        return names;
    }
    // The release of a double-click as the view reports it, tags untouched.
    static void ReportDoubleClick(int row) {
        tk::InputEvent e;
        e.cls = tk::EventClass::GadgetUp;
        e.gadget = GID_FILELIST;
        e.row = e.code = row;
        e.doubleClick = true;
        headless::InjectEvent(MainWindowId(), e);
    }
    std::vector<std::string> Commands() const { return LoggedCommands(temp_ / "commands"); }
    long CommandCount(const std::string& prefix) const {
        const std::vector<std::string> commands = Commands();
        return std::count_if(commands.begin(), commands.end(),
                             [&](const std::string& c) { return c.starts_with(prefix); });
    }
    std::string Local(const std::string& name) const {
        std::ifstream in(fs::path(Drawer()) / name, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return in ? content.str() : std::string("(missing)");
    }

    std::string Root() const { return temp_ / "root"; }
    std::string Drawer() const { return temp_ / "drawer"; }

    TempDir temp_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(MainWindowSessionTest, ADoubleClickOpensOnlyWhenBothClicksHitTheSameRow) {
    temp_.Write("root/a.txt", "A");
    temp_.Write("root/b.txt", "B");
    Connect();
    const tk::WindowId w = MainWindowId();
    headless::ClickRow(w, GID_FILELIST, RowOf("a.txt"));
    HandleMainWindowInput(true);
    EXPECT_EQ(MainWindowState(), 2);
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
    EXPECT_EQ(MainWindowState(), 1);
    EXPECT_EQ(lastClickedRow, -1);
    EXPECT_EQ(tk::AttachedRows(w, GID_FILELIST), &fileList->rows);

    // "/" is the second choice now; picking it lists nothing anew.
    headless::ClickGadget(w, GID_DIRCHOOSER, 1);
    HandleMainWindowInput(true);
    EXPECT_EQ(tk::GadgetText(w, GID_DRAWER), "/");
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"sub", "top.txt"}));
    EXPECT_EQ(CommandCount("LIST"), 2);
}

// Return on the file list opens the row last clicked as a double-click
// does; in a text field Return stays the field's.
TEST_F(MainWindowSessionTest, ReturnOnTheFileListOpensTheClickedRow) {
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
    // Nothing clicked yet: nothing opens.
    EXPECT_TRUE(returnKey(GID_FILELIST));
    EXPECT_EQ(CommandCount("CWD"), 0);

    headless::ClickRow(w, GID_FILELIST, RowOf("sub"));
    HandleMainWindowInput(true);
    EXPECT_FALSE(returnKey(GID_DRAWER));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"sub", "top.txt"}));
    EXPECT_TRUE(returnKey(GID_FILELIST));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"inner.txt", "other.txt"}));
    EXPECT_EQ(tk::GadgetText(w, GID_DRAWER), "/sub");
    EXPECT_EQ(lastClickedRow, -1);

    // A row untagged again by its second click is not opened.
    headless::ClickRow(w, GID_FILELIST, RowOf("other.txt"));
    headless::ClickRow(w, GID_FILELIST, RowOf("other.txt"), false, true);
    HandleMainWindowInput(true);
    EXPECT_TRUE(returnKey(GID_FILELIST));
    EXPECT_EQ(CommandCount("RETR"), 0);

    headless::ClickRow(w, GID_FILELIST, RowOf("inner.txt"));
    HandleMainWindowInput(true);
    EXPECT_TRUE(returnKey(GID_FILELIST));
    EXPECT_EQ(Local("inner.txt"), "inner");
    EXPECT_EQ(Local("other.txt"), "(missing)");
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
    EXPECT_EQ(shown[0].body, "Remote CD failed.");
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"gone", "kept.txt"}));
    EXPECT_TRUE(ftpConnection.connected);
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
    EXPECT_EQ(remoteSession.remoteDir, "/sub");
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"inner.txt"});
    EXPECT_TRUE(sessionState.lastSiteListName.empty());
    EXPECT_EQ(MainWindowState(), 1);

    headless::TypeText(w, GID_SITE, "");
    HandleMainWindowInput(true);
    EXPECT_FALSE(ftpConnection.connected);
    EXPECT_EQ(MainWindowState(), 0);
    EXPECT_TRUE(remoteSession.siteName.empty());
    EXPECT_EQ(logList.back(), "Disconnected...");
    EXPECT_EQ(Commands().back(), "QUIT");
}

}  // namespace
}  // namespace vorlix::test
