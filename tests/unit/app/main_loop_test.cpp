/*
 * Runs MainLoop() with the headless toolkit and checks two ways out of it. One is a server that
 * speaks on an idle control connection: a thread acting as the server on a socketpair reads the
 * client's QUIT, then raises SIGINT. The other is a break that is already pending when the loop
 * starts. Break C is used up by the loop, while a termination break stays pending for the
 * shutdown.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include "app/MainLoop.h"
#include "app/SessionHooks.h"
#include "core/SessionState.h"
#include "ftp/ConnectionEnd.h"
#include "platform/LogLine.h"
#include "ftp/ControlConnection.h"
#include "platform/BreakSignals.h"
#include "settings/Settings.h"
#include "ui/LogList.h"
#include "ui/toolkit/Backend.h"

using namespace vorlix;

namespace {

class MainLoopTest : public ::testing::Test {
protected:
    // Handlers are installed and any pending breaks are taken before each test, so a break left
    // over from an earlier test cannot end this loop at once.
    void SetUp() override {
        setenv("VORLIX_UI", "headless", 1);
        InstallBreakHandlers();
        TakeBreaks(BREAK_C | BREAK_D | BREAK_TERM);
        int argc = 1;
        static char name[] = "core_tests";
        static char* argv[] = {name, nullptr};
        ASSERT_TRUE(toolkit::InitToolkit(argc, argv));
        InstallSessionHooks();
        SetDefaultSettings(false);
        ClearLog();
        ftpConnection.Reset();
    }
    void TearDown() override {
        toolkit::ShutdownToolkit();
        SetLostConnectionHandler(nullptr);
        SetLogSink({});
        ClearLog();
    }
};

// Reads from `fd` until `text` has arrived or the peer is gone.
bool ReceiveUntil(int fd, const std::string& text) {
    // Collects everything read so far, so a text split across several reads is still found;
    // returns false on EOF or a read error.
    std::string got;
    char buf[256];
    while (got.find(text) == std::string::npos) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        got.append(buf, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

TEST_F(MainLoopTest, ServerSpeakingOnAnIdleConnectionEndsTheSession) {
    int pair[2];
    // pair[0] becomes the client's control socket and pair[1] is the server end driven by the
    // thread.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ftpConnection.controlSocket.Adopt(pair[0]);
    ftpConnection.connected = true;

    bool sawQuit = false;
    std::thread server([&] {
        const char goodbye[] = "421 Timeout.\r\n";
        // The size is sizeof minus 1, so the terminating NUL is not written.
        [[maybe_unused]] ssize_t n = write(pair[1], goodbye, sizeof goodbye - 1);
        sawQuit = ReceiveUntil(pair[1], "QUIT\r\n");
        close(pair[1]);
        // The signal is sent only after QUIT has arrived and the socket is closed, so the loop has
        // already handled the lost connection when the break ends it.
        kill(getpid(), SIGINT);  // break C: the loop ends as on Ctrl-C
    });
    MainLoop();
    server.join();

    EXPECT_TRUE(sawQuit);
    EXPECT_FALSE(ftpConnection.controlSocket.IsOpen());
    EXPECT_FALSE(ftpConnection.connected);
    EXPECT_NE(std::find(logList.begin(), logList.end(), "Disconnected (timeout)."), logList.end());
}

TEST_F(MainLoopTest, BreakCWhileIdleEndsTheLoop) {
    // The break is raised before the loop starts; afterwards PeekBreaks reads 0, which shows the
    // loop took it.
    RaiseBreaks(BREAK_C);
    MainLoop();  // returns: the test would hang otherwise
    EXPECT_EQ(PeekBreaks(BREAK_C), 0u);
}

// The termination ends the loop too, and stays for the shutdown to see.
TEST_F(MainLoopTest, TerminationEndsTheLoopAndStaysPending) {
    RaiseBreaks(BREAK_TERM);
    MainLoop();
    EXPECT_EQ(TakeBreaks(BREAK_TERM), BREAK_TERM);
}
