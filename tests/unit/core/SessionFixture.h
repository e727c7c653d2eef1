#pragma once
// The whole program but its entry point on the headless toolkit, with the
// main window open and the session hooks installed, talking to scripted
// servers: a control connection and, for listings, a passive data
// connection that sends a fixed listing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ControlConnectionTest.h"
#include "app/SessionHooks.h"
#include "core/Session.h"
#include "core/SessionState.h"
#include "ftp/ConnectionEnd.h"
#include "listing/FileListView.h"
#include "platform/LogLine.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"
#include "ui/ConnectWindow.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix::test {

// Accepts one data connection on a loopback port and sends the pieces
// `next` makes (piece 0, 1, ...) until the client closes its end or
// `pieces` have gone: a listing that does not end by itself.
class StreamingDataServer {
public:
    StreamingDataServer(std::function<std::string(size_t)> next, size_t pieces) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 1) != 0) return;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, next = std::move(next), pieces] {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 10000) != 1) return;
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            for (size_t i = 0; i < pieces; ++i) {
                const std::string piece = next(i);
                if (send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(piece.size())) break;
                ++sent_;
            }
            close(fd);
        });
    }
    ~StreamingDataServer() { Join(); close(listener_); }
    StreamingDataServer(const StreamingDataServer&) = delete;
    StreamingDataServer& operator=(const StreamingDataServer&) = delete;
    int Port() const { return port_; }
    // Waits for the sender to stop and returns how many pieces went out.
    size_t Sent() {
        Join();
        return sent_;
    }

private:
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    int listener_ = -1;
    int port_ = 0;
    size_t sent_ = 0;
    std::thread thread_;
};

// Accepts one data connection on a loopback port, sends `bytes` and closes.
class DataServer : public StreamingDataServer {
public:
    explicit DataServer(std::string bytes)
        : StreamingDataServer([bytes = std::move(bytes)](size_t) { return bytes; }, 1) {}
};

inline void Append(std::vector<ScriptStep>& script, std::vector<ScriptStep> more) {
    script.insert(script.end(), more.begin(), more.end());
}

// Each command heard is answered with the next reply.
inline std::vector<ScriptStep> Answers(const std::vector<std::string>& replies) {
    std::vector<ScriptStep> script;
    for (const std::string& reply : replies) {
        script.push_back(Hear());
        script.push_back(Say(reply + "\r\n"));
    }
    return script;
}

// A server without TLS greets and refuses AUTH TLS, which a site asks for
// first unless it is set to plain FTP.
inline std::vector<ScriptStep> GreetingWithoutTls() {
    return {Say("220 Ready\r\n"), Hear(), Say("500 AUTH not understood\r\n")};
}

// Greeting, AUTH TLS refused, USER, PASS and the first PWD (after its NOOP probe).
inline std::vector<ScriptStep> LoginScript(const std::string& home = "/") {
    std::vector<ScriptStep> script = GreetingWithoutTls();
    Append(script, Answers({"331 Password", "230 In", "200 NOOP ok", "257 \"" + home + "\" is current"}));
    return script;
}

// NOOP, CWD and PWD into `dir`.
inline std::vector<ScriptStep> CwdScript(const std::string& dir) {
    return Answers({"200 NOOP ok", "250 ok", "257 \"" + dir + "\""});
}

// TYPE A, EPSV to `dataPort`, LIST with its preliminary and final replies.
inline std::vector<ScriptStep> ListScript(int dataPort) {
    return Answers({"200 Type A", "229 Entering Extended Passive Mode (|||" + std::to_string(dataPort) + "|)",
                    "150 Here it comes\r\n226 Done"});
}

inline const std::string kListing =
    "-rw-r--r--   1 ftp ftp  1024 Jan  5  2020 readme.txt\r\n"
    "drwxr-xr-x   2 ftp ftp  4096 Jan  5  2020 incoming\r\n";

inline const std::string kLoginDialogue = "AUTH TLS\r\nUSER anonymous\r\nPASS me@example.org\r\nNOOP\r\nPWD\r\n";
inline const std::string kListDialogue = "TYPE A\r\nEPSV\r\nLIST\r\n";

class SessionTest : public ControlConnectionTest {
protected:
    SessionTest() : ControlConnectionTest(ftpConnection) {}

protected:
    void SetUp() override {
        ControlConnectionTest::SetUp();
        setenv("VORLIX_UI", "headless", 1);
        int argc = 1;
        char name[] = "session_tests";
        char* argv[] = {name, nullptr};
        ASSERT_TRUE(toolkit::InitToolkit(argc, argv));
        InstallSessionHooks();
        SetDefaultSettings(false);
        settings.Log = true;
        settings.LogLines = 200;
        settings.PassiveMode = true;
        settings.AnonymousPW = "me@example.org";
        settingsChanged = false;
        ClearLog();
        toolkit::headless::ClearQueuedAnswers();
        ASSERT_EQ(OpenMainWindow(false), 2);
    }
    void TearDown() override {
        ClearDirCache(true);
        CloseConnectWindow();
        CloseMainWindow();
        toolkit::ShutdownToolkit();
        toolkit::headless::ClearQueuedAnswers();
        SetLostConnectionHandler(nullptr);
        SetLogSink({});
        ClearLog();
        FreeSiteList(siteList);
        sessionState = SessionState{};
        SetDefaultSettings(false);
        settingsChanged = false;
        ControlConnectionTest::TearDown();
    }

    // An anonymous site at the scripted server's port.
    static SiteNode SiteAt(int port, const char* remoteDir = nullptr) {
        SiteNode site;
        site.SiteName = "Test site";
        site.SiteAddress = "127.0.0.1 " + std::to_string(port);
        site.Port = 21;
        if (remoteDir) site.RemoteDir = remoteDir;
        return site;
    }

    // What reached the window's log list.
    static std::vector<std::string> WindowLog() { return {logList.begin(), logList.end()}; }
    static bool Logged(const std::string& line) {
        const std::vector<std::string> log = WindowLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // Names of the shown list's rows.
    static std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        if (fileList)
            for (size_t i = 0; i < fileList->rows.size(); ++i) names.push_back(fileList->Entry(i)->name);
        return names;
    }
};

}  // namespace vorlix::test
