// Sending commands: what reaches the server, local refusals, QUIT, TYPE and
// the NOOP probe.
#include <string>

#include "CaseName.h"
#include "ControlConnectionTest.h"
#include "ftp/ControlConnection.h"
#include "ftp/ControlConnection.h"
#include "ftp/GetReply.h"
#include "ftp/TransferType.h"

namespace vorlix::test {
namespace {

using FtpCommandTest = ControlConnectionTest;

// The argument goes through the %s and is sent as it stands, so the % signs inside it are never
// read as format directives. commandLine keeps the exact line sent, with CR LF, while the log gets
// only the reply, stripped of its line end.
TEST_F(FtpCommandTest, ArgumentsAreSentAsData) {
    Serve({Hear(), Say("250 ok\r\n")});

    EXPECT_EQ(ClassDigit(connection.Command("RETR %s", "50%off%s.lha")), 2);
    EXPECT_EQ(connection.commandLine, "RETR 50%off%s.lha\r\n");
    EXPECT_EQ(ClientSent(), "RETR 50%off%s.lha\r\n");
    EXPECT_TRUE(Logged() == std::vector<std::string>{"250 ok"}) << "commands are not logged, replies are";
}

// A 1xx reply is not final, so commandPending stays set after Command returns; the pause puts the
// 226 in a later segment, and the GetReply that reads it clears the flag.
TEST_F(FtpCommandTest, CommandPendingLastsUntilTheFinalReply) {
    Serve({Hear(), Say("150 Opening\r\n"), Pause(20), Say("226 Done\r\n")});

    EXPECT_EQ(ClassDigit(connection.Command("RETR %s", "x")), 1);
    EXPECT_TRUE(connection.commandPending);
    EXPECT_EQ(ClassDigit(connection.GetReply(false)), 2);
    EXPECT_FALSE(connection.commandPending);
}

// No Serve here, so the control socket is closed. Both Command and CommandLine return class 0 with
// replyCode 421 and mark nothing pending; replyCode is zeroed in between so the second 421 is
// shown to come from CommandLine itself.
TEST_F(FtpCommandTest, WithoutConnectionNothingIsSent) {
    EXPECT_EQ(ClassDigit(connection.Command("NOOP")), 0);
    EXPECT_EQ(connection.replyCode, 421);
    connection.replyCode = 0;
    EXPECT_EQ(ClassDigit(connection.CommandLine("NOOP")), 0);
    EXPECT_EQ(connection.replyCode, 421);
    EXPECT_FALSE(connection.commandPending);
}

// Through Command, a QUIT answered by the server hanging up counts as the expected answer: class 0
// and replyCode 221, with connected and the socket left as they were.
TEST_F(FtpCommandTest, QuitAnsweredByCloseIsExpected) {
    Serve({Hear(), Hangup()});
    connection.connected = true;

    EXPECT_EQ(ClassDigit(connection.Command("QUIT")), 0);
    EXPECT_EQ(connection.replyCode, 221);
    EXPECT_TRUE(connection.connected);
    EXPECT_TRUE(connection.controlSocket.IsOpen());
    EXPECT_EQ(ClientSent(), "QUIT\r\n");
}

// The same hang-up after a QUIT sent through CommandLine is handled like any lost peer: class 4,
// replyCode 421, socket closed and connected cleared.
TEST_F(FtpCommandTest, RawQuitAnsweredByCloseLosesThePeer) {
    Serve({Hear(), Hangup()});
    connection.connected = true;

    EXPECT_EQ(ClassDigit(connection.CommandLine("QUIT")), 4);
    EXPECT_EQ(connection.replyCode, 421);
    EXPECT_FALSE(connection.connected);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
}

// An argument that would smuggle a second command to the server.
class LineBreakInArgument : public ControlConnectionTest, public ::testing::WithParamInterface<const char*> {};

// Any CR or LF in the argument makes both entry points refuse locally with class 5 and replyCode
// -1. The earlier replyText is cleared and nothing is marked pending. The NOOP that follows shows
// the connection still works, and ClientSent shows that it was the only line sent.
TEST_P(LineBreakInArgument, IsRefusedWithoutSendingAnything) {
    Serve({Hear(), Say("200 ok\r\n")});
    connection.replyText = "250 earlier reply\r";

    EXPECT_EQ(ClassDigit(connection.Command("DELE %s", GetParam())), 5);
    EXPECT_EQ(connection.replyCode, -1);
    EXPECT_EQ(connection.replyText, "");
    EXPECT_FALSE(connection.commandPending);
    EXPECT_EQ(ClassDigit(connection.CommandLine(std::string("DELE ") + GetParam())), 5);
    EXPECT_EQ(connection.replyCode, -1);

    // The connection is still usable and only the next command went out.
    EXPECT_EQ(ClassDigit(connection.Command("NOOP")), 2);
    EXPECT_EQ(ClientSent(), "NOOP\r\n");
}

INSTANTIATE_TEST_SUITE_P(FtpCommand, LineBreakInArgument,
                         ::testing::Values("a\r\nRMD pub", "a\nRMD pub", "a\rRMD pub", "trailing\n", "\r"));

// kCommandLineMax counts the whole line including CR LF, so kCommandLineMax - 2 characters is the
// longest command accepted. One character more, or 10000, gives class 5 and replyCode -1 without
// sending anything.
TEST_F(FtpCommandTest, CommandLineLongerThanTheBufferIsRefused) {
    Serve({Hear(), Say("200 ok\r\n")});
    const std::string longest(kCommandLineMax - 2, 'a');  // fits with CR LF

    EXPECT_EQ(ClassDigit(connection.Command("%s", (longest + "a").c_str())), 5);
    EXPECT_EQ(connection.replyCode, -1);
    EXPECT_EQ(ClassDigit(connection.CommandLine(longest + "a")), 5);
    EXPECT_EQ(ClassDigit(connection.Command("%s", std::string(10000, 'b').c_str())), 5);

    EXPECT_EQ(ClassDigit(connection.Command("%s", longest.c_str())), 2);
    EXPECT_EQ(connection.commandLine.size(), kCommandLineMax);
    EXPECT_EQ(ClientSent(), longest + "\r\n");
}

// index selects the transfer type, reply is what the server answers, sent is the exact line
// expected on the wire, and typeAfter is currentType after the call.
struct TypeCase {
    const char* name;
    int index;
    const char* reply;
    const char* sent;
    int replyClass;
    int typeAfter;
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class TransferTypeTable : public ControlConnectionTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TransferTypeTable, SetsTheTypeTheServerAccepts) {
    const TypeCase& c = GetParam();
    Serve({Hear(), Say(c.reply)});
    // Starting from TYPE_IMAGE lets the refused ASCII row show that a 5xx answer leaves
    // currentType unchanged instead of setting it.
    connection.currentType = TYPE_IMAGE;

    EXPECT_EQ(ClassDigit(SetTransferType(connection, c.index)), c.replyClass);
    EXPECT_EQ(connection.currentType, c.typeAfter);
    EXPECT_EQ(ClientSent(), c.sent);
}

const TypeCase kTypeCases[] = {
    {"AsciiAccepted", TRANSFER_ASCII, "200 Type set to A\r\n", "TYPE A\r\n", 2, TYPE_ASCII},
    {"AsciiRefused", TRANSFER_ASCII, "500 Unknown type\r\n", "TYPE A\r\n", 5, TYPE_IMAGE},
    {"Binary", TRANSFER_BINARY, "200 Type set to I\r\n", "TYPE I\r\n", 2, TYPE_IMAGE},
    {"Tenex", TRANSFER_TENEX, "200 Type set to L 8\r\n", "TYPE L 8\r\n", 2, TYPE_LOCAL_BYTE},
};

INSTANTIATE_TEST_SUITE_P(SetTransferType, TransferTypeTable, ::testing::ValuesIn(kTypeCases),
                         CaseName());

// Indices 3 and -1 fall outside the table and are refused locally with class 5. replyCode is set
// to 200 before each call, so the -1 is shown to be freshly written. currentType stays TYPE_NONE,
// and the empty script confirms nothing reached the server.
TEST_F(FtpCommandTest, TransferTypeOutsideTheTableSendsNothing) {
    Serve({});
    for (int index : {3, -1}) {
        connection.replyCode = 200;
        EXPECT_EQ(ClassDigit(SetTransferType(connection, index)), 5);
        EXPECT_EQ(connection.replyCode, -1);
    }
    EXPECT_EQ(connection.currentType, TYPE_NONE);
    EXPECT_EQ(ClientSent(), "");
}

// CheckAlive probes with a NOOP; a 2xx answer returns true and leaves the timedOut count at 0.
TEST_F(FtpCommandTest, CheckAliveOnLiveServer) {
    Serve({Hear(), Say("200 NOOP ok\r\n")});
    connection.connected = true;

    EXPECT_TRUE(connection.CheckAlive());
    EXPECT_EQ(connection.timedOut, 0);
    EXPECT_EQ(ClientSent(), "NOOP\r\n");
}

// A 421 answer to the probe returns false and adds one to timedOut. The 421 handling in the reply
// reader closes the socket and clears connected. A second probe with no connection at all also
// fails and counts, bringing timedOut to 2.
TEST_F(FtpCommandTest, CheckAliveCountsA421) {
    Serve({Hear(), Say("421 Timeout\r\n")});
    connection.connected = true;

    EXPECT_FALSE(connection.CheckAlive());
    EXPECT_EQ(connection.timedOut, 1);
    EXPECT_FALSE(connection.connected);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
    // Without a connection the probe reports the same.
    EXPECT_FALSE(connection.CheckAlive());
    EXPECT_EQ(connection.timedOut, 2);
}

}  // namespace
}  // namespace vorlix::test
