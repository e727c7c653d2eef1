// The server leaving an idle connection: the log line only with the main
// window open, then the session ends (QUIT unless the connection timed out).
#include <cstdlib>
#include <string>
#include <vector>

#include "CaseName.h"
#include "ControlConnectionTest.h"
#include "app/SessionHooks.h"
#include "core/SessionState.h"
#include "ftp/ConnectionEnd.h"
#include "platform/LogLine.h"
#include "settings/Settings.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "ui/toolkit/Backend.h"

namespace vorlix::test {
namespace {

// One table row: the script the fake server plays, whether the main window is open, the value put
// into timedOut, the exact bytes the client must send and the lines the window log must end up
// holding.
struct LostCase {
    const char* name;
    bool windowOpen;
    int timedOut;
    std::vector<ScriptStep> script;
    std::string sent;
    std::vector<std::string> logged;
};

void PrintTo(const LostCase& c, std::ostream* os) { *os << c.name; }

class LostConnectionTable : public ControlConnectionTest, public ::testing::WithParamInterface<LostCase> {
protected:
    // Hands the global ftpConnection to the fixture, so the scripted server talks to the same
    // connection that LostConnection() ends.
    LostConnectionTable() : ControlConnectionTest(ftpConnection) {}

protected:
    // The headless toolkit is chosen before InitToolkit. Logging is on with room for 200 lines, so
    // every log line is kept for WindowLog().
    void SetUp() override {
        ControlConnectionTest::SetUp();
        setenv("VORLIX_UI", "headless", 1);
        int argc = 1;
        char name[] = "ftp_unit_tests";
        char* argv[] = {name, nullptr};
        ASSERT_TRUE(toolkit::InitToolkit(argc, argv));
        InstallSessionHooks();
        settings.Log = true;
        settings.LogLines = 200;
        ClearLog();
    }
    void TearDown() override {
        // Closes the window and drops the handler and the log sink, so later tests neither reach
        // this window nor keep its log.
        CloseMainWindow();
        toolkit::ShutdownToolkit();
        SetLostConnectionHandler(nullptr);
        SetLogSink({});
        ClearLog();
        ControlConnectionTest::TearDown();
    }
    // What reached the window's log list.
    static std::vector<std::string> WindowLog() { return {logList.begin(), logList.end()}; }
};

TEST_P(LostConnectionTable, EndsTheSession) {
    const LostCase& c = GetParam();
    if (c.windowOpen) {
        ASSERT_EQ(OpenMainWindow(false), 2);
    }
    Serve(c.script);
    // Marked connected only after Serve(), so LostConnection() sees a live session to end.
    ftpConnection.connected = true;
    ftpConnection.timedOut = c.timedOut;

    LostConnection(ftpConnection);
    EXPECT_FALSE(ftpConnection.connected);
    EXPECT_FALSE(ftpConnection.controlSocket.IsOpen());
    EXPECT_EQ(WindowLog(), c.logged);
    EXPECT_EQ(ClientSent(), c.sent);
}

// With the window open and no timeout the client sends QUIT and logs the 221 reply after its own
// line. Timed out with no window, it sends nothing and logs nothing.
const LostCase kLostCases[] = {
    {"WindowOpen", true, 0, {Hear(), Say("221 Goodbye\r\n")}, "QUIT\r\n", {"Disconnected (timeout).", "221 Goodbye"}},
    {"NoWindowAndTimedOut", false, 1, {}, "", {}},
};

INSTANTIATE_TEST_SUITE_P(LostConnection, LostConnectionTable, ::testing::ValuesIn(kLostCases), CaseName());

}  // namespace
}  // namespace vorlix::test
