// Changing directory, the parent-directory methods and the commands on
// remote entries: the exact dialogue with a scripted server.
#include <string>

#include "CaseName.h"
#include "ControlConnectionTest.h"
#include "ftp/RemoteCommands.h"
#include "ftp/RemoteDir.h"

namespace vorlix::test {
namespace {

// Drives ChangeRemoteDir, its ways up to the parent directory and the delete, rename, mkdir and
// raw-command helpers against a ScriptedServer. Each test checks the result, the stored remote
// state and the exact bytes the client sent. Answering turns a list of replies into a script that
// waits for one more client line before each reply, so each reply answers one command in order.
// ChangeDirTable runs one test per table row. The ParentDirTest cases check that cdupMethod keeps
// the way up that worked between calls. RemoteCommandsTest catches reported errors so their exact
// text can be compared.
struct ChangeDirCase {
    std::string name;
    std::string dir;
    std::vector<std::string> replies;  // one per command, in order
    ChangeDirResult result;
    std::string dialogue;
    std::string remoteDir;
};

// Each reply becomes a Hear followed by a Say with CRLF added: {"200 ok", "250 ok"} gives Hear,
// Say("200 ok\r\n"), Hear, Say("250 ok\r\n"). A command beyond the last reply gets no answer.
std::vector<ScriptStep> Answering(const std::vector<std::string>& replies) {
    std::vector<ScriptStep> script;
    for (const std::string& reply : replies) {
        script.push_back(Hear());
        script.push_back(Say(reply + "\r\n"));
    }
    return script;
}

class ChangeDirTable : public ControlConnectionTest, public ::testing::WithParamInterface<ChangeDirCase> {};

TEST_P(ChangeDirTable, Dialogue) {
    const ChangeDirCase& c = GetParam();
    Serve(Answering(c.replies));
    // The connection is marked connected by hand, since no greeting or login is scripted before
    // the replies.
    connection.connected = true;
    // The "unchanged" marker tells failures apart from PWD replies that cannot be parsed. Failures
    // leave remoteDir alone. Unparsed PWD replies set it to "" (BadPwdReply, PwdWithoutQuotes,
    // NeitherPwdNorXpwd). NoWayUp returns Done yet keeps the marker, because no PWD is sent after
    // the last refusal.
    connection.remote.remoteDir = "unchanged";

    EXPECT_EQ(ChangeRemoteDir(connection, c.dir), c.result);
    EXPECT_EQ(connection.remote.remoteDir, c.remoteDir);
    EXPECT_EQ(ClientSent(), c.dialogue);
}

// Every row's first reply answers a NOOP sent before the change, and a 421 there stops it at once.
// "." only asks PWD, then XPWD. ".." tries CDUP, XCUP, then CWD ... "Not a directory." gives
// NotADirectory without a retry. A 550 of the form "name: text" is retried once. A 550 without a
// colon fails at once. A 553 still leads to PWD and Done. Percent signs pass through as plain
// data.
INSTANTIATE_TEST_SUITE_P(
    ChangeRemoteDir, ChangeDirTable,
    ::testing::Values(
        ChangeDirCase{"StayOnlyAsksPwd", ".", {"200 ok", "257 \"/pub\" is current directory."}, ChangeDirResult::Done,
                      "NOOP\r\nPWD\r\n", "/pub"},
        ChangeDirCase{"Into", "pub", {"200 ok", "250 ok", "257 \"/pub\""}, ChangeDirResult::Done,
                      "NOOP\r\nCWD pub\r\nPWD\r\n", "/pub"},
        ChangeDirCase{"PercentSignIsData", "50%s%n", {"200 ok", "250 ok", "257 \"/50%s%n\""}, ChangeDirResult::Done,
                      "NOOP\r\nCWD 50%s%n\r\nPWD\r\n", "/50%s%n"},
        ChangeDirCase{"NotADirectory", "readme", {"200 ok", "550 readme: Not a directory."},
                      ChangeDirResult::NotADirectory, "NOOP\r\nCWD readme\r\n", "unchanged"},
        ChangeDirCase{"RefusedWithoutColon", "x", {"200 ok", "550 Permission denied"}, ChangeDirResult::Failed,
                      "NOOP\r\nCWD x\r\n", "unchanged"},
        ChangeDirCase{"RefusedTwice", "x", {"200 ok", "550 x: No such file", "550 x: No such file"},
                      ChangeDirResult::Failed, "NOOP\r\nCWD x\r\nCWD x\r\n", "unchanged"},
        ChangeDirCase{"SecondCwdWorks", "x", {"200 ok", "550 x: Busy", "250 ok", "257 \"/x\""}, ChangeDirResult::Done,
                      "NOOP\r\nCWD x\r\nCWD x\r\nPWD\r\n", "/x"},
        ChangeDirCase{"OtherRefusalStillAsksPwd", "x", {"200 ok", "553 no", "257 \"/\""}, ChangeDirResult::Done,
                      "NOOP\r\nCWD x\r\nPWD\r\n", "/"},
        ChangeDirCase{"PwdUnknownTriesXpwd", ".", {"200 ok", "500 PWD?", "257 \"/old\""}, ChangeDirResult::Done,
                      "NOOP\r\nPWD\r\nXPWD\r\n", "/old"},
        ChangeDirCase{"NeitherPwdNorXpwd", ".", {"200 ok", "500 PWD?", "500 XPWD?"}, ChangeDirResult::Done,
                      "NOOP\r\nPWD\r\nXPWD\r\n", ""},
        ChangeDirCase{"BadPwdReply", ".", {"200 ok", "200 here"}, ChangeDirResult::Done, "NOOP\r\nPWD\r\n", ""},
        ChangeDirCase{"PwdWithoutQuotes", ".", {"200 ok", "257 /pub"}, ChangeDirResult::Done, "NOOP\r\nPWD\r\n", ""},
        ChangeDirCase{"ParentByCdup", "..", {"200 ok", "250 ok", "257 \"/\""}, ChangeDirResult::Done,
                      "NOOP\r\nCDUP\r\nPWD\r\n", "/"},
        ChangeDirCase{"NoWayUp", "..", {"200 ok", "500 ?", "500 ?", "500 ?"}, ChangeDirResult::Done,
                      "NOOP\r\nCDUP\r\nXCUP\r\nCWD ..\r\n", "unchanged"},
        ChangeDirCase{"TimedOut", ".", {"421 Timeout"}, ChangeDirResult::Failed, "NOOP\r\n", "unchanged"}),
    CaseName());

using ParentDirTest = ControlConnectionTest;

TEST_F(ParentDirTest, WorkingMethodIsRemembered) {
    // Seven replies serve two calls. The first call gets NOOP, CDUP refused with 502, XCUP
    // accepted, then PWD. The second call goes straight to the remembered XCUP.
    Serve(Answering({"200 ok", "502 CDUP not implemented", "250 ok", "257 \"/a\"", "200 ok", "250 ok", "257 \"/\""}));

    EXPECT_EQ(ChangeRemoteDir(connection, ".."), ChangeDirResult::Done);
    EXPECT_EQ(connection.remote.cdupMethod, CDUP_XCUP);
    EXPECT_EQ(ChangeRemoteDir(connection, ".."), ChangeDirResult::Done);
    EXPECT_EQ(connection.remote.remoteDir, "/");
    EXPECT_EQ(ClientSent(), "NOOP\r\nCDUP\r\nXCUP\r\nPWD\r\nNOOP\r\nXCUP\r\nPWD\r\n");
}

TEST_F(ParentDirTest, RememberedMethodRefusedStartsTheChainAgain) {
    connection.remote.cdupMethod = CDUP_XCUP;
    // The stored XCUP is tried first. Its 500 restarts the chain at CDUP, which succeeds and
    // replaces the stored method.
    Serve(Answering({"200 ok", "500 ?", "250 ok", "257 \"/\""}));

    EXPECT_EQ(ChangeRemoteDir(connection, ".."), ChangeDirResult::Done);
    EXPECT_EQ(connection.remote.cdupMethod, CDUP_CDUP);
    EXPECT_EQ(ClientSent(), "NOOP\r\nXCUP\r\nCDUP\r\nPWD\r\n");
}

TEST_F(ParentDirTest, NoWayUpForgetsTheMethod) {
    connection.remote.cdupMethod = CDUP_CWD_DOTDOT;
    // When every way up is refused, the call still reports Done, but the stored method is reset to
    // CDUP_UNKNOWN.
    Serve(Answering({"200 ok", "500 ?", "500 ?", "500 ?", "500 ?"}));

    EXPECT_EQ(ChangeRemoteDir(connection, ".."), ChangeDirResult::Done);
    EXPECT_EQ(connection.remote.cdupMethod, CDUP_UNKNOWN);
}

// The vector has file scope so that Report, passed as a plain function pointer, can reach it.
// SetUp empties it before each test.
std::vector<std::string> reported;
void Report(std::string_view text) { reported.emplace_back(text); }

class RemoteCommandsTest : public ControlConnectionTest {
protected:
    void SetUp() override {
        ControlConnectionTest::SetUp();
        reported.clear();
        // Engine errors go to Report, so each test can compare the whole message: a title line,
        // then "name: The server said: reply".
        SetEngineHooks({.reportError = &Report});
    }
};

TEST_F(RemoteCommandsTest, DeleteSendsTheNameAsData) {
    Serve(Answering({"250 gone", "550 busy", "250 gone"}));

    // DeleteCommandFor(false) gives DELE and true gives RMD. A 2xx reply returns 1 and the 550
    // returns 0. Only the refused name is reported.
    EXPECT_EQ(RemoteDelete(connection, "100% off %s.lha", DeleteCommandFor(false)), 1);
    EXPECT_EQ(RemoteDelete(connection, "locked", "DELE"), 0);
    EXPECT_EQ(RemoteDelete(connection, "old dir", DeleteCommandFor(true)), 1);
    EXPECT_EQ(reported, std::vector<std::string>{"Delete failed!\nlocked: The server said: 550 busy"});
    EXPECT_EQ(ClientSent(), "DELE 100% off %s.lha\r\nDELE locked\r\nRMD old dir\r\n");
}

TEST_F(RemoteCommandsTest, RenameStopsAtARefusedRnfr) {
    Serve(Answering({"350 ready", "250 ok", "550 no such file"}));

    EXPECT_TRUE(RenameRemoteEntry(connection, "a%d", "b%n"));
    // A refused RNFR ends the rename at once. No RNTO follows for "missing", and the report names
    // the source.
    EXPECT_FALSE(RenameRemoteEntry(connection, "missing", "x"));
    EXPECT_EQ(reported, std::vector<std::string>{"Couldn't rename file.\nmissing: The server said: 550 no such file"});
    EXPECT_EQ(ClientSent(), "RNFR a%d\r\nRNTO b%n\r\nRNFR missing\r\n");
}

TEST_F(RemoteCommandsTest, RefusedRntoIsReported) {
    Serve(Answering({"350 ready", "553 not allowed"}));

    EXPECT_FALSE(RenameRemoteEntry(connection, "a", "b"));
    // When RNTO is refused, the report names the target, b, not the source.
    EXPECT_EQ(reported, std::vector<std::string>{"Couldn't rename file.\nb: The server said: 553 not allowed"});
}

TEST_F(RemoteCommandsTest, MakeDirectory) {
    Serve(Answering({"257 \"/new%s\" created", "550 exists"}));

    // The 257 reply makes the first MKD succeed. The repeated name's 550 fails and is reported
    // under that name.
    EXPECT_TRUE(MakeRemoteDirNamed(connection, "new%s"));
    EXPECT_FALSE(MakeRemoteDirNamed(connection, "new%s"));
    EXPECT_EQ(reported, std::vector<std::string>{"Couldn't create directory!\nnew%s: The server said: 550 exists"});
    EXPECT_EQ(ClientSent(), "MKD new%s\r\nMKD new%s\r\n");
}

TEST_F(RemoteCommandsTest, RawCommandIsSentAsTyped) {
    Serve(Answering({"200 ok", "500 what"}));

    EXPECT_EQ(ClassDigit(SendRawCommand(connection, "SITE CHMOD 644 %s%n")), 2);
    // The embedded CRLF makes SendRawCommand send nothing. It yields class 5, replyCode stays -1
    // and the server only ever sees the first command, so the scripted "500 what" is never read.
    EXPECT_EQ(ClassDigit(SendRawCommand(connection, "SITE x\r\nDELE y")), 5) << "a second command is never smuggled in";
    EXPECT_EQ(connection.replyCode, -1);
    EXPECT_EQ(ClientSent(), "SITE CHMOD 644 %s%n\r\n");
}

}  // namespace
}  // namespace vorlix::test
