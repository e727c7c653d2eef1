// Host specifications, the connect over every address and the greeting.
#include <sys/socket.h>

#include <string>

#include "ControlConnectionTest.h"
#include "LoopbackAddresses.h"
#include "ftp/HostPort.h"
#include "ftp/Hookup.h"
#include "platform/BreakSignals.h"

namespace vorlix::test {
namespace {

// One row of the ParseHostPort table: port is the value expected after the call, where 99 is the
// value passed in, and logged is the single log line expected, if any.
struct HostPortCase {
    const char* spec;
    const char* host;  // nullptr: none
    int port;
    const char* logged;  // nullptr: nothing
};

// Leading blanks and tabs are skipped, and host and port are split by whitespace or, for a
// bracketed address, by a colon after the "]". A service name such as "ftp" is looked up, becoming
// 21. An unknown name logs and keeps the value passed in, 70000 keeps it silently, and a blank
// spec gives no host.
TEST(ParseHostPort, SplitsHostAndPort) {
    const HostPortCase cases[] = {
        {"ftp.example.org", "ftp.example.org", 99, nullptr},
        {"  ftp.example.org\t2121", "ftp.example.org", 2121, nullptr},
        {"ftp.example.org ftp", "ftp.example.org", 21, nullptr},
        {"ftp.example.org nosuchservice", "ftp.example.org", 99, "nosuchservice service unknown. Using 99."},
        {"ftp.example.org 70000", "ftp.example.org", 99, nullptr},  // no such port
        {"[::1]:2121", "::1", 2121, nullptr},
        {"[::1] 2121", "::1", 2121, nullptr},
        {"[::1]", "::1", 99, nullptr},
        {"::1 2121", "::1", 2121, nullptr},
        {"   ", nullptr, 99, nullptr},
        {"", nullptr, 99, nullptr},
    };
    for (const HostPortCase& c : cases) {
        SCOPED_TRACE(c.spec);
        // A fresh CapturedLog for each row, so lines logged for one spec are not counted for the
        // next.
        CapturedLog log;
        // port is in and out: it holds 99 on entry and keeps that value whenever the spec supplies
        // no usable port.
        int port = 99;
        const std::optional<std::string> host = ParseHostPort(c.spec, port);
        if (c.host == nullptr) {
            EXPECT_FALSE(host);
        } else {
            ASSERT_TRUE(host);
            EXPECT_EQ(*host, c.host);
        }
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(log.Lines(), c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
    }
}

class HookupTest : public ControlConnectionTest {};

// A numeric address is used as it stands, so no lookup lines are logged and officialHostName is
// the address as given. The control socket gets SO_KEEPALIVE, the local address family is
// recorded, and the greeting is logged.
TEST_F(HookupTest, NumericAddressConnectsAndReadsTheGreeting) {
    const int port = Listen({Say("220 Welcome\r\n")});

    EXPECT_EQ(Hookup(connection, "127.0.0.1", static_cast<uint16_t>(port)), ConnectResult::Ok);
    ASSERT_TRUE(connection.controlSocket.IsOpen());
    EXPECT_EQ(connection.officialHostName, "127.0.0.1");
    EXPECT_EQ(connection.localControlAddress.ss_family, AF_INET);
    int keepAlive = 0;
    socklen_t length = sizeof keepAlive;
    getsockopt(connection.controlSocket.Fd(), SOL_SOCKET, SO_KEEPALIVE, &keepAlive, &length);
    EXPECT_EQ(keepAlive, 1);
    EXPECT_EQ(Logged(), std::vector<std::string>{"220 Welcome"}) << "a numeric address is not looked up";
}

TEST_F(HookupTest, ConnectsOverIpv6) {
    const int port = Listen({Say("220 six\r\n")}, AF_INET6);

    EXPECT_EQ(Hookup(connection, "::1", static_cast<uint16_t>(port)), ConnectResult::Ok);
    EXPECT_EQ(connection.localControlAddress.ss_family, AF_INET6);
    EXPECT_EQ(connection.replyCode, 220);
}

// A host name goes through the lookup, which logs two progress lines before the greeting.
TEST_F(HookupTest, NameIsLookedUp) {
    const int port = Listen({Say("220 hi\r\n")});

    EXPECT_EQ(Hookup(connection, "localhost", static_cast<uint16_t>(port)), ConnectResult::Ok);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"Getting IPA for hostname.", "IPA obtained.", "220 hi"}));
}

// A 421 greeting makes Hookup fail, close the socket and set replyCode to -1. The log shows the
// reply and then its text without the code.
TEST_F(HookupTest, RefusingGreetingClosesTheConnection) {
    const int port = Listen({Say("421 Too many users\r\n"), Hangup()});

    EXPECT_EQ(Hookup(connection, "127.0.0.1", static_cast<uint16_t>(port)), ConnectResult::Failed);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
    EXPECT_EQ(connection.replyCode, -1);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"421 Too many users", "Too many users"}));
}

// A peer that hangs up without any greeting makes Hookup fail with "Service not available." as the
// only logged line.
TEST_F(HookupTest, GreetingCutShortSaysServiceNotAvailable) {
    const int port = Listen({Hangup()});

    EXPECT_EQ(Hookup(connection, "127.0.0.1", static_cast<uint16_t>(port)), ConnectResult::Failed);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
    EXPECT_EQ(Logged(), std::vector<std::string>{"Service not available."});
}

// The only address refuses the connect, so Hookup fails and logs the system's error text.
TEST_F(HookupTest, RefusedLastAddressFails) {
    EXPECT_EQ(Hookup(connection, "127.0.0.1", static_cast<uint16_t>(ClosedPort())), ConnectResult::Failed);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
    EXPECT_EQ(connection.replyCode, -1);
    EXPECT_EQ(Logged(), std::vector<std::string>{"Connection refused"});
}

// HookupAddresses tries the addresses in order: the silent listener is abandoned after the 300 ms
// connect limit, the refused one is passed over, and the third answers. Only the greeting is
// logged, with no line for the two that failed.
TEST_F(HookupTest, SilentAndRefusingAddressesGiveWayToTheNext) {
    SetConnectTimeoutMs(300);
    SilentListener silent;
    const int port = Listen({Say("220 third\r\n")});

    const ConnectResult result =
        HookupAddresses(connection, {Ipv4("127.0.0.1", silent.Port()), Ipv4("127.0.0.2", ClosedPort()), Ipv4("127.0.0.1", port)});
    EXPECT_EQ(result, ConnectResult::Ok);
    ASSERT_TRUE(connection.controlSocket.IsOpen());
    EXPECT_EQ(Logged(), std::vector<std::string>{"220 third"});
}

// A single address that never answers times out with the result still Ok. The socket is left
// closed, replyCode is -1 and nothing is logged, so only the closed socket shows that no
// connection was made.
TEST_F(HookupTest, SilentLastAddressLeavesTheConnectionClosed) {
    SetConnectTimeoutMs(200);
    SilentListener silent;

    EXPECT_EQ(HookupAddresses(connection, {Ipv4("127.0.0.1", silent.Port())}), ConnectResult::Ok);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
    EXPECT_EQ(connection.replyCode, -1);
    EXPECT_TRUE(Logged().empty());
}

// A BREAK_C raised before the call stops the connect wait on the silent listener without waiting
// for the default connect limit. The result is Ok with the socket closed, and TakeBreaks finds the
// break already consumed.
TEST_F(HookupTest, BreakCStopsTheWait) {
    SilentListener silent;
    InstallBreakHandlers();
    RaiseBreaks(BREAK_C);

    EXPECT_EQ(HookupAddresses(connection, {Ipv4("127.0.0.1", silent.Port())}), ConnectResult::Ok);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
    EXPECT_EQ(TakeBreaks(BREAK_C), 0u);
}

}  // namespace
}  // namespace vorlix::test
