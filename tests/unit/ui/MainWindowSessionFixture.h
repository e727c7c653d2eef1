/*
 * Gives each test a main window on the headless toolkit, with a session that can reach a recording
 * FTP server serving a temporary root. SetUp installs the session hooks and resets settings:
 * logging on with 200 lines, passive mode, and the local directory pointed at a temporary drawer.
 * It then creates the root and the drawer and opens the window. Serve must run before
 * RecordingSite, which reads the server's port; Connect runs both and lists the root. TearDown
 * resets the globals a test changes (log, session state, remote session, settings) so the next
 * test starts from defaults. The helpers read back the shown rows, the server's recorded commands
 * and local file contents.
 */
#pragma once
// The main window with the session hooks a running program installs, over
// the headless toolkit, and the recording pyftpdlib server on loopback.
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

namespace fs = std::filesystem;
namespace tk = toolkit;
namespace headless = toolkit::headless;

class MainWindowSessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        int argc = 0;
        ASSERT_TRUE(tk::InitToolkit(argc, nullptr));
        InstallSessionHooks();
        SetDefaultSettings(false);
        settings.Log = true;
        settings.LogLines = 200;
        settings.PassiveMode = true;
        // Downloads land in the drawer, which is where Local reads them back.
        settings.LocalDir = Drawer();
        headless::ClearQueuedAnswers();
        fs::create_directories(Root());
        fs::create_directories(Drawer());
        ASSERT_EQ(OpenMainWindow(false), 2);
    }
    void TearDown() override {
        // Disconnects only a session a test left connected, before its window closes.
        if (ftpConnection.connected) Disconnect();
        CloseMainWindow();
        tk::ShutdownToolkit();
        headless::ClearQueuedAnswers();
        SetLogSink({});
        ClearLog();
        quitRequested = false;
        sessionState = SessionState{};
        SessionRemote() = RemoteSession{};
        SetDefaultSettings(false);
    }

    void Serve() {
        // The server writes every command it receives to temp_/"commands", which Commands reads
        // back.
        server_.reset(RecordingServer(Root(), temp_ / "commands", {"--cwd-names-file"}));
        // A zero port fails the test here, before any site is built from it.
        ASSERT_NE(server_->Port(), 0);
    }
    // The served site, logging in as "u".
    SiteNode RecordingSite() const {
        SiteNode site;
        site.SiteName = "recording";
        site.SiteAddress = "127.0.0.1";
        site.Port = server_->Port();
        site.LoginName = "u";
        site.Password = "p";
        site.passwordKnown = true;
        return site;
    }
    // Connects as "u" and lists the server's root.
    void Connect() {
        Serve();
        ASSERT_EQ(ConnectAndList(RecordingSite(), false), ConnectAndListResult::Connected);
    }

    // Matches by prefix: "read" finds a row named "readme.txt". With no list, or no matching row,
    // it records a failure and returns -1.
    static int RowOf(const std::string& name) {
        for (size_t i = 0; fileList && i < fileList->rows.size(); ++i)
            if (fileList->Entry(i)->name.starts_with(name)) return static_cast<int>(i);
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    // Empty when no list is shown. Names are in row order, the message row included if it has an
    // entry.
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
    // Rereads the command file on each call; "RETR" counts every RETR line.
    long CommandCount(const std::string& prefix) const {
        const std::vector<std::string> commands = Commands();
        return std::count_if(commands.begin(), commands.end(),
                             [&](const std::string& c) { return c.starts_with(prefix); });
    }
    // Reads the whole file in binary. The stream's state reports only whether the file opened, so
    // an empty file gives "" and an absent one "(missing)".
    std::string Local(const std::string& name) const {
        std::ifstream in(fs::path(Drawer()) / name, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return in ? content.str() : std::string("(missing)");
    }

    // Counts only log lines equal to the whole message.
    static long BusyLines() {
        return std::count(logList.begin(), logList.end(), "Busy: wait until the current operation ends, or abort it.");
    }

    std::string Root() const { return temp_ / "root"; }
    std::string Drawer() const { return temp_ / "drawer"; }

    TempDir temp_;
    std::unique_ptr<ServerProcess> server_;
};

}  // namespace vorlix::test
