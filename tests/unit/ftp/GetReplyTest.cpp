// Reading replies: multi-line rules, Telnet refusals, the end of the
// connection, 421, the time limit and break D.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CaseName.h"
#include "ControlConnectionTest.h"
#include "ftp/GetReply.h"
#include "platform/BreakSignals.h"
#include "platform/CatalogTexts.h"

namespace vorlix::test {
namespace {

using Strings = std::vector<std::string>;

// Each chunk is sent with a 20 ms pause after it, so the reader meets it as a separate segment.
// replyText is the final line with its CR kept, logged lines lose their line ends, and
// stillPending is commandPending after the read.
struct ReplyCase {
    const char* name;
    Strings chunks;  // sent as separate segments
    int replyClass;
    int replyCode;
    std::string replyText;
    Strings logged;
    bool stillPending;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

// "200 " plus 1496 characters makes a 1500-character line; the reader keeps only its first 1023
// characters, both in replyText and in the log.
const std::string kLongLine = "200 " + std::string(1496, 'x');

// A multi-line reply ends only at a line that starts with its own code followed by a space.
// Indented lines, dash lines and lines with other codes are logged but read on, and empty lines
// are skipped in the log. A 600 reply keeps code 600 yet reports class 6, the class used for
// malformed replies.
const ReplyCase kReplyCases[] = {
    {"ThreeLines220", {"220-Welcome\r\n220-Second\r\n220 Ready\r\n"}, 2, 220, "220 Ready\r",
     {"220-Welcome", "220-Second", "220 Ready"}, false},
    {"IndentedAndDashLinesDoNotEndIt", {"230-Hello\r\n   230 not the end\r\n230-more\r\n230 Done\r\n"}, 2, 230,
     "230 Done\r", {"230-Hello", "   230 not the end", "230-more", "230 Done"}, false},
    {"OtherCodeInsideDoesNotEndIt", {"220-a\r\n221 b\r\n220 c\r\n"}, 2, 220, "220 c\r", {"220-a", "221 b", "220 c"},
     false},
    {"EmptyLineInsideIsNotLogged", {"220-a\r\n\r\n220 b\r\n"}, 2, 220, "220 b\r", {"220-a", "220 b"}, false},
    {"PreliminaryKeepsCommandPending", {"150 Opening\r\n"}, 1, 150, "150 Opening\r", {"150 Opening"}, true},
    {"PermanentFailure", {"550 No such file\r\n"}, 5, 550, "550 No such file\r", {"550 No such file"}, false},
    {"SplitAcrossSegments", {"22", "0-a\r", "\n220", " b\r\n"}, 2, 220, "220 b\r", {"220-a", "220 b"}, false},
    {"LineFeedOnly", {"200 OK\n"}, 2, 200, "200 OK", {"200 OK"}, false},
    {"LongLineIsCut", {kLongLine + "\r\n"}, 2, 200, kLongLine.substr(0, 1023), {kLongLine.substr(0, 1023)},
     false},
    // A code is exactly three digits, the first of them 1 to 5; anything
    // else is a malformed reply, never a class made of its first letter.
    {"TextWithoutCodeIsMalformed", {"Welcome\r\n"}, 6, 0, "Welcome\r", {"Welcome"}, false},
    {"TwoDigitsAreMalformed", {"22 ok\r\n"}, 6, 0, "22 ok\r", {"22 ok"}, false},
    {"LetterAmongTheDigitsIsMalformed", {"2x0 ok\r\n"}, 6, 0, "2x0 ok\r", {"2x0 ok"}, false},
    {"FirstDigitOutsideOneToFiveIsMalformed", {"600 ok\r\n"}, 6, 600, "600 ok\r", {"600 ok"}, false},
};

class ReplyTable : public ControlConnectionTest, public ::testing::WithParamInterface<ReplyCase> {};

// commandPending is set before the read so each row can show which replies clear it; only the 1xx
// row leaves it set.
TEST_P(ReplyTable, ReadsTheWholeReply) {
    const ReplyCase& c = GetParam();
    std::vector<ScriptStep> script;
    for (const std::string& chunk : c.chunks) {
        script.push_back(Say(chunk));
        script.push_back(Pause(20));
    }
    Serve(script);
    connection.commandPending = true;

    EXPECT_EQ(ClassDigit(connection.GetReply(false)), c.replyClass);
    EXPECT_EQ(connection.replyCode, c.replyCode);
    EXPECT_EQ(connection.replyText, c.replyText);
    EXPECT_EQ(Logged(), c.logged);
    EXPECT_EQ(connection.commandPending, c.stillPending);
    // Reading a reply that carries no Telnet commands sends nothing back.
    EXPECT_EQ(ClientSent(), "");
}

INSTANTIATE_TEST_SUITE_P(GetReply, ReplyTable, ::testing::ValuesIn(kReplyCases),
                         CaseName());

using GetReplyTest = ControlConnectionTest;

// Byte values kept apart from the text so no hex escape runs into a letter.
std::string Bytes(std::initializer_list<int> values) {
    // Each value becomes one char, so values such as 255 wrap into the signed range and stay
    // single bytes.
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Option commands arrive alone and also inside the reply, even between its code digits. The client
// answers each of the three option commands with a refusal, in order, and the NOP with nothing.
// All of them are removed from replyText and the log, which read as if they had never been sent.
TEST_F(GetReplyTest, RefusesTelnetOptionsAndKeepsThemOutOfTheReply) {
    const std::string iac_will_1 = Bytes({255, 251, 1});
    const std::string iac_do_24 = Bytes({255, 253, 24});
    const std::string iac_nop = Bytes({255, 241});
    const std::string iac_wont_5 = Bytes({255, 252, 5});
    Serve({Say(iac_will_1 + iac_do_24), Pause(20), Say("2" + iac_nop + "20 Re" + iac_wont_5 + "ady\r\n")});

    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 2);
    EXPECT_EQ(connection.replyCode, 220);
    EXPECT_EQ(connection.replyText, "220 Ready\r");
    EXPECT_EQ(Logged(), Strings{"220 Ready"});
    EXPECT_EQ(ClientSent(), Bytes({255, 254, 1}) + Bytes({255, 252, 24}) + Bytes({255, 254, 5}));
}

TEST_F(GetReplyTest, RepliesArrivingTogetherAreReadOneByOne) {
    Serve({Say("220-a\r\n220 b\r\n200 one\r\n200 two\r\n331 three\r\n")});

    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 2);
    EXPECT_EQ(connection.replyText, "220 b\r");
    // The rest sits in the read buffer, where a wait on the socket cannot
    // see it.
    EXPECT_TRUE(connection.controlSocket.HasBufferedInput());
    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 2);
    EXPECT_EQ(connection.replyText, "200 one\r");
    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 2);
    EXPECT_EQ(connection.replyText, "200 two\r");
    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 3);
    EXPECT_EQ(connection.replyCode, 331);
    EXPECT_EQ(connection.replyText, "331 three\r");
    EXPECT_FALSE(connection.controlSocket.HasBufferedInput());
    EXPECT_EQ(Logged(), (Strings{"220-a", "220 b", "200 one", "200 two", "331 three"}));
}

// connected is set before the read, and the one reply is sent whole.
struct Refusal421Case {
    const char* name;
    std::string reply;
    bool connected;
};

void PrintTo(const Refusal421Case& c, std::ostream* os) { *os << c.name; }

class Refusal421 : public ControlConnectionTest, public ::testing::WithParamInterface<Refusal421Case> {};

// A final 421 always gives class 4 and leaves connected false. Only a connection that was
// connected is torn down, with both control and data sockets closed; during login both stay open.
// The data socket is a fresh unconnected socket, used only to see whether it gets closed.
TEST_P(Refusal421, LosesThePeerOnlyWhenConnected) {
    const Refusal421Case& c = GetParam();
    Serve({Say(c.reply)});
    connection.connected = c.connected;
    connection.dataSocket.Adopt(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_TRUE(connection.dataSocket.IsOpen());

    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 4);
    EXPECT_EQ(connection.replyCode, 421);
    EXPECT_EQ(Logged().back(), "421 Service closing");
    EXPECT_FALSE(connection.connected);
    if (c.connected) {
        EXPECT_FALSE(connection.controlSocket.IsOpen());
        EXPECT_FALSE(connection.dataSocket.IsOpen());
    } else {
        EXPECT_TRUE(connection.controlSocket.IsOpen());
        EXPECT_TRUE(connection.dataSocket.IsOpen());
    }
    EXPECT_EQ(ClientSent(), "");
}

// The multi-line row shows the 421 takes effect on the final line, which is the last one logged.
const Refusal421Case kRefusal421Cases[] = {
    {"WhileConnected", "421 Service closing\r\n", true},
    {"DuringLogin", "421 Service closing\r\n", false},
    {"MultiLineWhileConnected", "421-Going down\r\n421 Service closing\r\n", true},
};

INSTANTIATE_TEST_SUITE_P(GetReply, Refusal421, ::testing::ValuesIn(kRefusal421Cases),
                         CaseName());

// The peer hangs up before the final line ends: class 4, replyCode 421, socket closed and
// connected cleared. Only the complete first line is logged; the unfinished "220 no end" is not.
TEST_F(GetReplyTest, ServerClosingMidReplyLosesThePeer) {
    Serve({Say("220-partial\r\n220 no end"), Hangup()});
    connection.connected = true;

    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 4);
    EXPECT_EQ(connection.replyCode, 421);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
    EXPECT_FALSE(connection.connected);
    EXPECT_EQ(Logged(), Strings{"220-partial"});
}

// With true passed, the end of data is expected: class 0 and replyCode 221, with the socket and
// connected left alone, as for a QUIT sent through Command.
TEST_F(GetReplyTest, ExpectedEndOfDataKeepsTheConnection) {
    Serve({Say("220-partial\r\n"), Hangup()});
    connection.connected = true;

    EXPECT_EQ(ClassDigit(connection.GetReply(true)), 0);
    EXPECT_EQ(connection.replyCode, 221);
    EXPECT_TRUE(connection.controlSocket.IsOpen());
    EXPECT_TRUE(connection.connected);
}

// After one dash line the server is silent, so the 300 ms limit ends the read with class 4 and
// replyCode 421 and drops the connection. The 5 s ceiling catches a wait that ignores the limit;
// TearDown restores the default limit.
TEST_F(GetReplyTest, SilentServerTimesOut) {
    SetReplyTimeoutMs(300);
    Serve({Say("220-first line only\r\n")});
    connection.connected = true;

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 4);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_EQ(connection.replyCode, 421);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
    EXPECT_FALSE(connection.connected);
}

// A reply that never ends is cut at its bound, before a login as after
// one: the connection counts as lost and the log says why.
struct EndlessCase {
    // name labels the case, line is repeated to flood the reader, and why is the catalog entry
    // expected as the last logged line.
    const char* name;
    std::string line;  // repeated past the bound
    size_t repeats;
    bool connected;
    const CatalogEntry* why;
};

void PrintTo(const EndlessCase& c, std::ostream* os) { *os << c.name; }

// One dash line of over 64 KiB; twenty of them make a reply of more than a megabyte from only
// twenty lines.
const std::string kLineOf64KiB = "220-" + std::string(64 * 1024, 'x') + "\r\n";

// The line-bound rows send kReplyLinesMax + 50 lines, 50 past the bound; the others rely on the
// byte bound.
const EndlessCase kEndlessCases[] = {
    {"GreetingPastTheLineBound", "220-more\r\n", kReplyLinesMax + 50, false, &MSG_REPLY_TOO_MANY_LINES},
    {"ReplyPastTheLineBound", "230-more\r\n", kReplyLinesMax + 50, true, &MSG_REPLY_TOO_MANY_LINES},
    {"GreetingPastTheByteBound", kLineOf64KiB, 20, false, &MSG_REPLY_TOO_LONG},
    {"ReplyPastTheByteBound", kLineOf64KiB, 20, true, &MSG_REPLY_TOO_LONG},
};

class EndlessReply : public ControlConnectionTest, public ::testing::WithParamInterface<EndlessCase> {};

// After the bound is hit the reply reports class 4 with replyCode 421, and the connection is
// dropped whether or not it had logged in.
TEST_P(EndlessReply, IsCutAtItsBound) {
    const EndlessCase& c = GetParam();
    std::string flood;
    for (size_t i = 0; i < c.repeats; ++i) flood += c.line;
    // The server keeps the connection open after the flood: only the bound
    // can end the reply before the server's step limit does.
    Serve({Say(flood)});
    connection.connected = c.connected;

    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 4);
    EXPECT_EQ(connection.replyCode, 421);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
    EXPECT_FALSE(connection.connected);
    const Strings logged = Logged();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), GetString(*c.why));
    // Lines up to the bound are read and logged, none past it.
    EXPECT_LE(logged.size(), kReplyLinesMax + 1);
    if (c.why == &MSG_REPLY_TOO_MANY_LINES) {
        EXPECT_EQ(logged.size(), kReplyLinesMax + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(GetReply, EndlessReply, ::testing::ValuesIn(kEndlessCases), CaseName());

// kReplyLinesMax - 1 dash lines plus the final line make exactly kReplyLinesMax lines. Reaching
// the bound is not passing it, so the reply is read normally and the connection stays open.
TEST_F(GetReplyTest, ReplyOfExactlyTheBoundsIsRead) {
    std::string lines;
    for (size_t i = 1; i < kReplyLinesMax; ++i) lines += "220-line\r\n";
    Serve({Say(lines + "220 last\r\n")});

    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 2);
    EXPECT_EQ(connection.replyCode, 220);
    EXPECT_TRUE(connection.controlSocket.IsOpen());
    EXPECT_EQ(Logged().size(), kReplyLinesMax);
}

// The time limit holds for the whole reply: a server that trickles a byte
// now and then does not keep it waiting past the limit.
TEST_F(GetReplyTest, TrickledReplyEndsAtTheWholeReplyLimit) {
    // The server sends a byte every 50 ms against a 500 ms limit, so a limit that restarted on
    // every byte would never expire.
    constexpr int kLimitMs = 500;
    constexpr int kTrickleMs = 50;
    std::vector<ScriptStep> trickle{Say("220-slow\r\n220")};
    // 100 pauses of 50 ms are 5 s of trickle.
    for (int i = 0; i < 100; ++i) {  // five seconds of bytes, ten times the limit
        trickle.push_back(Pause(kTrickleMs));
        trickle.push_back(Say("."));
    }
    SetReplyTimeoutMs(kLimitMs);
    Serve(trickle);
    connection.connected = true;

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 4);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(kLimitMs));
    // The read must end within 2000 ms of starting, well before the 5 s trickle ends.
    EXPECT_LT(waited, std::chrono::milliseconds(kLimitMs + 1500)) << "the limit restarted with the bytes";
    EXPECT_EQ(connection.replyCode, 421);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
    // Only the complete first line and the timeout message are logged; the partial final line is
    // not.
    EXPECT_EQ(Logged(), (Strings{"220-slow", GetString(MSG_REPLY_TIMED_OUT)}));
}

// The handlers are installed so the signal interrupts the sleeping wait. The thread raises BREAK_D
// 200 ms in, while GetReply waits on a server that says nothing. The read ends with class 4 and
// replyCode 421, and PeekBreaks shows the break was consumed.
TEST_F(GetReplyTest, BreakDWhileWaitingEndsTheWait) {
    InstallBreakHandlers();  // so that a break wakes a sleeping wait
    Serve({});
    connection.connected = true;
    // Raised once the wait is under way (the signal handler does no more).
    std::thread breaker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        RaiseBreaks(BREAK_D);
    });

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 4);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    breaker.join();
    EXPECT_EQ(connection.replyCode, 421);
    EXPECT_EQ(PeekBreaks(BREAK_D), 0u);
}

// A BREAK_D raised before GetReply starts is discarded at the start of the read. The reply that
// arrives after 100 ms is read normally, the connection stays up, and the flag reads 0 afterwards.
TEST_F(GetReplyTest, BreakDFromBeforeTheWaitIsDropped) {
    Serve({Pause(100), Say("200 Fine\r\n")});
    connection.connected = true;
    RaiseBreaks(BREAK_D);

    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 2);
    EXPECT_EQ(connection.replyCode, 200);
    EXPECT_TRUE(connection.connected);
    EXPECT_EQ(PeekBreaks(BREAK_D), 0u);
}

}  // namespace
}  // namespace vorlix::test
