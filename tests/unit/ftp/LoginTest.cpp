// Logging in and opening a session: the exact dialogue with scripted
// servers and what the log shows.
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CaseName.h"
#include "ControlConnectionTest.h"
#include "LoopbackAddresses.h"
#include "ftp/GetReply.h"
#include "ftp/Login.h"
#include "ftp/OpenSession.h"
#include "ftp/Socket.h"
#include "ftp/UserAbort.h"
#include "platform/BreakSignals.h"
#include "platform/CatalogTexts.h"
#include "settings/Credentials.h"
#include "settings/Settings.h"
#include "settings/SiteNode.h"
#include "platform/Wait.h"

namespace vorlix::test {
namespace {

// Answers a password question with "typed-for-" followed by the user name, so a dialogue shows
// that PASS took its text from the hook.
std::optional<std::string> TypedPassword(std::string_view user) { return "typed-for-" + std::string(user); }

// One scripted login: what the server says and hears, the password and account handed to Login,
// the expected return value, every byte the client sends and every log row.
struct LoginCase {
    std::string name;
    std::vector<ScriptStep> script;
    std::optional<std::string> password;
    std::optional<std::string> account;
    bool askable;  // a password requester answers
    int result;
    std::string dialogue;
    std::vector<std::string> log;
};

// ControlConnectionTest supplies the connection, the scripted server behind Serve and the
// ClientSent and Logged recorders used below.
class LoginTable : public ControlConnectionTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginTable, Dialogue) {
    const LoginCase& c = GetParam();
    // The hook is installed only for askable rows; without it a missing password goes out as an
    // empty PASS.
    if (c.askable) SetEngineHooks({.askPassword = &TypedPassword});
    Serve(c.script);

    // The rows expect 1 when the login is accepted and 0 when it is refused.
    EXPECT_EQ(Login(connection, "joe", c.password, c.account), c.result);
    // Checked only for refusals: whatever the code, a refused login must leave the control socket
    // closed.
    if (c.result == 0) {
        EXPECT_FALSE(connection.controlSocket.IsOpen()) << "a refused login keeps its socket";
    }
    // Both comparisons are exact and ordered, so a command sent twice or a log row out of place
    // fails the row.
    EXPECT_EQ(ClientSent(), c.dialogue);
    EXPECT_EQ(Logged(), c.log);
}

// Every refusing row in the table ends its dialogue with this QUIT.
const std::string kQuit = "QUIT\r\n";

// A 220 greeting that arrives after USER is logged and skipped, as are lines with no code. For a
// refusal the log shows the server's words after its code, or "Connect failed." when there are
// none. A 421 also logs "Service not available." 332 without an account sends ACCT anonymous, and
// a password holding CR LF is never sent.
INSTANTIATE_TEST_SUITE_P(
    Login, LoginTable,
    ::testing::Values(
        LoginCase{"UserAndPassword",
                  {Hear(), Say("331 Password\r\n"), Hear(), Say("230 In\r\n")},
                  "pw", std::nullopt, false, 1, "USER joe\r\nPASS pw\r\n",
                  {"Sending login...", "331 Password", "Sending password...", "230 In"}},
        LoginCase{"NoPasswordNeeded",
                  {Hear(), Say("230 In\r\n"), Hear(), Say("202 Superfluous\r\n")},
                  std::nullopt, "acc", false, 1, "USER joe\r\nACCT acc\r\n",
                  {"Sending login...", "230 In", "202 Superfluous"}},
        LoginCase{"LateGreeting",
                  {Hear(), Say("220 Ready now\r\n"), Pause(20), Say("331 Password\r\n"), Hear(), Say("230 In\r\n")},
                  "pw", std::nullopt, false, 1, "USER joe\r\nPASS pw\r\n",
                  {"Sending login...", "220 Ready now", "331 Password", "Sending password...", "230 In"}},
        LoginCase{"LinesWithoutCodeBeforeTheAnswer",
                  {Hear(), Say("hello there\r\n220 Ready\r\n331 Password\r\n"), Hear(), Say("230 In\r\n")},
                  "pw", std::nullopt, false, 1, "USER joe\r\nPASS pw\r\n",
                  {"Sending login...", "hello there", "220 Ready", "331 Password", "Sending password...", "230 In"}},
        LoginCase{"UserRefused530",
                  {Hear(), Say("530 Not welcome\r\n"), Hear(), Say("221 Bye\r\n")},
                  "pw", std::nullopt, false, 0, "USER joe\r\n" + kQuit,
                  {"Sending login...", "530 Not welcome", "Not welcome", "221 Bye"}},
        LoginCase{"UserRefused500",
                  {Hear(), Say("500\r\n"), Hear(), Say("221 Bye\r\n")},
                  "pw", std::nullopt, false, 0, "USER joe\r\n" + kQuit,
                  {"Sending login...", "500", "Connect failed.", "221 Bye"}},
        LoginCase{"UserRefused421",
                  {Hear(), Say("421 Closing\r\n"), Hear(), Hangup()},
                  "pw", std::nullopt, false, 0, "USER joe\r\n" + kQuit,
                  {"Sending login...", "421 Closing", "Service not available."}},
        LoginCase{"ProxySorry",
                  {Hear(), Say("Sorry, joe is not allowed through here\r\n"), Hear(), Hangup()},
                  "pw", std::nullopt, false, 0, "USER joe\r\n" + kQuit,
                  {"Sending login...", "Sorry, joe is not allowed through here",
                   "Connect failed. This host is directly reachable."}},
        LoginCase{"PasswordRefused",
                  {Hear(), Say("331 Password\r\n"), Hear(), Say("530 Login incorrect.\r\n"), Hear(), Hangup()},
                  "bad", std::nullopt, false, 0, "USER joe\r\nPASS bad\r\n" + kQuit,
                  {"Sending login...", "331 Password", "Sending password...", "530 Login incorrect.",
                   "Login incorrect."}},
        LoginCase{"PasswordAnswered421",
                  {Hear(), Say("331 Password\r\n"), Hear(), Say("421 Timeout.\r\n"), Hear(), Hangup()},
                  "pw", std::nullopt, false, 0, "USER joe\r\nPASS pw\r\n" + kQuit,
                  {"Sending login...", "331 Password", "Sending password...", "421 Timeout.", "Timeout."}},
        LoginCase{"AccountWantedWithoutOne",
                  {Hear(), Say("331 Password\r\n"), Hear(), Say("332 Account\r\n"), Hear(), Say("230 In\r\n")},
                  "pw", std::nullopt, false, 1, "USER joe\r\nPASS pw\r\nACCT anonymous\r\n",
                  {"Sending login...", "331 Password", "Sending password...", "332 Account", "230 In"}},
        LoginCase{"AccountWantedAndGiven",
                  {Hear(), Say("331 Password\r\n"), Hear(), Say("332 Account\r\n"), Hear(), Say("230 In\r\n")},
                  "pw", "acc", false, 1, "USER joe\r\nPASS pw\r\nACCT acc\r\n",
                  {"Sending login...", "331 Password", "Sending password...", "332 Account", "230 In"}},
        // Every refusal ends the session, whatever its code.
        LoginCase{"AccountRefusedEndsTheSession",
                  {Hear(), Say("331 Password\r\n"), Hear(), Say("332 Account\r\n"), Hear(), Say("530 No\r\n"),
                   Hear(), Say("221 Bye\r\n")},
                  "pw", std::nullopt, false, 0, "USER joe\r\nPASS pw\r\nACCT anonymous\r\n" + kQuit,
                  {"Sending login...", "331 Password", "Sending password...", "332 Account", "530 No", "No",
                   "221 Bye"}},
        LoginCase{"PasswordAnswered430",
                  {Hear(), Say("331 Password\r\n"), Hear(), Say("430 Invalid user or password\r\n"), Hear(),
                   Say("221 Bye\r\n")},
                  "pw", std::nullopt, false, 0, "USER joe\r\nPASS pw\r\n" + kQuit,
                  {"Sending login...", "331 Password", "Sending password...", "430 Invalid user or password",
                   "Invalid user or password", "221 Bye"}},
        LoginCase{"PasswordAnswered450",
                  {Hear(), Say("331 Password\r\n"), Hear(), Say("450 Try later\r\n"), Hear(), Say("221 Bye\r\n")},
                  "pw", std::nullopt, false, 0, "USER joe\r\nPASS pw\r\n" + kQuit,
                  {"Sending login...", "331 Password", "Sending password...", "450 Try later", "Try later",
                   "221 Bye"}},
        LoginCase{"UserAnswered431",
                  {Hear(), Say("431 Need secure mechanism\r\n"), Hear(), Say("221 Bye\r\n")},
                  "pw", std::nullopt, false, 0, "USER joe\r\n" + kQuit,
                  {"Sending login...", "431 Need secure mechanism", "Need secure mechanism", "221 Bye"}},
        LoginCase{"UserAnswered501",
                  {Hear(), Say("501 Syntax\r\n"), Hear(), Say("221 Bye\r\n")},
                  "pw", std::nullopt, false, 0, "USER joe\r\n" + kQuit,
                  {"Sending login...", "501 Syntax", "Syntax", "221 Bye"}},
        LoginCase{"UserAnswered550",
                  {Hear(), Say("550\r\n"), Hear(), Say("221 Bye\r\n")},
                  "pw", std::nullopt, false, 0, "USER joe\r\n" + kQuit,
                  {"Sending login...", "550", "Connect failed.", "221 Bye"}},
        LoginCase{"PasswordAskedFor",
                  {Hear(), Say("331 Password\r\n"), Hear(), Say("230 In\r\n")},
                  std::nullopt, std::nullopt, true, 1, "USER joe\r\nPASS typed-for-joe\r\n",
                  {"Sending login...", "331 Password", "Sending password...", "230 In"}},
        LoginCase{"NoRequesterSendsEmptyPassword",
                  {Hear(), Say("331 Password\r\n"), Hear(), Say("230 In\r\n")},
                  std::nullopt, std::nullopt, false, 1, "USER joe\r\nPASS \r\n",
                  {"Sending login...", "331 Password", "Sending password...", "230 In"}},
        LoginCase{"PasswordWithLineEndIsNotSent",
                  {Hear(), Say("331 Password\r\n"), Hear(), Say("221 Bye\r\n")},
                  "pw\r\nDELE x", std::nullopt, false, 0, "USER joe\r\n" + kQuit,
                  {"Sending login...", "331 Password", "Sending password...", "Connect failed.", "221 Bye"}}),
    CaseName());

// Lines without a code after USER count as one reply however many calls
// read them: past the line bound the connection is cut, and no QUIT is
// sent to a server that will not stop talking.
using LoginTest = ControlConnectionTest;

TEST_F(LoginTest, EndlessLinesWithoutCodeAfterUserAreCut) {
    std::string flood;
    // Fifty lines more than the bound, all sent in one step with no reply code among them, so the
    // cut comes before the flood runs out.
    for (size_t i = 0; i < kReplyLinesMax + 50; ++i) flood += "hello\r\n";
    Serve({Hear(), Say(flood)});

    EXPECT_EQ(Login(connection, "joe", std::string("pw"), std::nullopt), 0);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
    const std::vector<std::string> logged = Logged();
    // Guards the index arithmetic below: with fewer than two rows, size() - 2 would wrap around.
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(logged[logged.size() - 2], GetString(MSG_REPLY_TOO_MANY_LINES));
    EXPECT_EQ(logged.back(), GetString(MSG_SERVICE_NOT_AVAILABLE));
    // "Sending login...", the first line (USER's own reply), the bound's
    // worth of lines that follow it, then the two above.
    EXPECT_EQ(logged.size(), kReplyLinesMax + 4);
    EXPECT_EQ(ClientSent(), "USER joe\r\n");
}

// Each test gets its own credential store, removed before the base TearDown runs, so a password
// stored here is not seen by later tests.
class KeyringLoginTest : public ControlConnectionTest {
protected:
    void SetUp() override {
        ControlConnectionTest::SetUp();
        SetSiteCredentials(std::make_unique<RunOnlyCredentialStore>());
    }
    void TearDown() override {
        SetSiteCredentials(nullptr);
        ControlConnectionTest::TearDown();
    }
};

TEST_F(KeyringLoginTest, KeyringIsAskedBeforeTheUser) {
    SiteNode site;
    site.Encryption = ENCRYPTION_OFF;  // the scripts are plain FTP servers
    site.SiteName = "Home";
    site.SiteAddress = "127.0.0.1";
    site.LoginName = "joe";
    // The key comes from this site after its name, address and login are set, so Login, given the
    // same site, looks it up under the same key.
    SiteCredentials().Store(CredentialKeyOf(site), "from-keyring");
    SetEngineHooks({.askPassword = &TypedPassword});
    Serve({Hear(), Say("331 Password\r\n"), Hear(), Say("230 In\r\n")});

    // The password hook is installed but never asked: the stored password goes out first, and the
    // site is then marked as knowing its password.
    EXPECT_EQ(Login(connection, "joe", std::nullopt, std::nullopt, &site), 1);
    EXPECT_EQ(ClientSent(), "USER joe\r\nPASS from-keyring\r\n");
    EXPECT_TRUE(site.passwordKnown);
}

// Nothing is stored this time, so the lookup comes up empty and the hook's answer is sent.
TEST_F(KeyringLoginTest, UserIsAskedWhenTheKeyringHasNothing) {
    SiteNode site;
    site.Encryption = ENCRYPTION_OFF;  // the scripts are plain FTP servers
    site.SiteName = "Home";
    site.LoginName = "joe";
    SetEngineHooks({.askPassword = &TypedPassword});
    Serve({Hear(), Say("331 Password\r\n"), Hear(), Say("230 In\r\n")});

    EXPECT_EQ(Login(connection, "joe", std::nullopt, std::nullopt, &site), 1);
    EXPECT_EQ(ClientSent(), "USER joe\r\nPASS typed-for-joe\r\n");
}

// OpenSession and ConnectSite: connect, log in, learn the directory.
class SessionTest : public ControlConnectionTest {
protected:
    // These tests change the global settings and the generated anonymous password. Both are reset
    // before the base TearDown so that no later test inherits them.
    void TearDown() override {
        settings = Settings{};
        anonymousDefault.reset();
        ControlConnectionTest::TearDown();
    }

    // Opens with the greeting because the session makes the connection itself. Then come the
    // anonymous login, the NOOP probe and a PWD whose reply the caller chooses.
    static std::vector<ScriptStep> AnonymousSession(const std::string& pwdReply) {
        return {Say("220 Hi\r\n"), Hear(), Say("331 Password\r\n"), Hear(), Say("230 In\r\n"),
                Hear(),            Say("200 NOOP ok\r\n"),           Hear(), Say(pwdReply)};
    }
};

TEST_F(SessionTest, ConnectSiteOverIpv6InBrackets) {
    settings.AnonymousPW = "me@home";
    const int port = Listen(AnonymousSession("257 \"/pub\" is current\r\n"), AF_INET6);
    SiteNode site;
    site.Encryption = ENCRYPTION_OFF;  // the scripts are plain FTP servers
    // An IPv6 address in brackets carries its port after a colon. The site name keeps the bare
    // address, while currentPort still reports site.Port, 21, not the port connected to.
    site.SiteAddress = "[::1]:" + std::to_string(port);
    site.Port = 21;

    EXPECT_EQ(ConnectSite(connection, site), ConnectResult::Ok);
    EXPECT_TRUE(connection.connected);
    EXPECT_EQ(connection.remote.remoteDir, "/pub");
    EXPECT_EQ(connection.remote.siteName, "::1");
    EXPECT_EQ(connection.remote.currentPort, 21);
    EXPECT_EQ(connection.remote.cdupMethod, CDUP_UNKNOWN);
    EXPECT_EQ(ClientSent(), "USER anonymous\r\nPASS me@home\r\nNOOP\r\nPWD\r\n");
}

// DATA_MODE_DEFAULT follows settings.PassiveMode, and the active and passive modes override it
// either way. An EPSV refusal set before the connect must be cleared by it.
TEST_F(SessionTest, ConnectSiteChoosesTheDataModeAndForgetsARefusedEpsv) {
    struct Case {
        uint8_t dataMode;
        bool passiveSetting;
        bool passive;
    };
    const Case cases[] = {
        {DATA_MODE_DEFAULT, false, false}, {DATA_MODE_DEFAULT, true, true},  {DATA_MODE_ACTIVE, true, false},
        {DATA_MODE_ACTIVE, false, false},  {DATA_MODE_PASSIVE, false, true}, {DATA_MODE_PASSIVE, true, true},
    };
    for (const Case& c : cases) {
        settings.PassiveMode = c.passiveSetting;
        settings.AnonymousPW = "me@home";
        const int port = Listen(AnonymousSession("257 \"/\"\r\n"));
        SiteNode site;
        site.Encryption = ENCRYPTION_OFF;  // the scripts are plain FTP servers
        // The address and port are separated by a blank here, the other form of SiteAddress these
        // tests use.
        site.SiteAddress = "127.0.0.1 " + std::to_string(port);
        site.DataMode = c.dataMode;
        connection.epsvRefused = true;  // learnt from the previous server

        EXPECT_EQ(ConnectSite(connection, site), ConnectResult::Ok);
        EXPECT_EQ(connection.passive, c.passive) << int(c.dataMode) << " " << c.passiveSetting;
        EXPECT_FALSE(connection.epsvRefused);
        // The dialogue is not checked, but ClientSent is still called and the connection is reset
        // before the next round reuses both.
        ClientSent();
        connection.Reset();
    }
}

// An anonymous site logs in as "anonymous" whatever its LoginName. With AnonymousPW left at its
// default, PASS carries anonymousDefault.
TEST_F(SessionTest, AnonymousFallsBackToTheGeneratedPassword) {
    anonymousDefault = "joe@box";
    const int port = Listen(AnonymousSession("257 \"/\"\r\n"));
    SiteNode site;
    site.Encryption = ENCRYPTION_OFF;  // the scripts are plain FTP servers
    site.SiteAddress = "127.0.0.1 " + std::to_string(port);
    site.LoginName = "joe";
    site.Anonymous = true;

    EXPECT_EQ(ConnectSite(connection, site), ConnectResult::Ok);
    EXPECT_EQ(ClientSent(), "USER anonymous\r\nPASS joe@box\r\nNOOP\r\nPWD\r\n");
}

TEST_F(SessionTest, ProxyIsToldTheRealHost) {
    const int port = Listen(AnonymousSession("257 \"/\"\r\n"));
    settings.ProxyServer = "127.0.0.1";
    // For example, port 2121 becomes 0x10851, and keeping the low 16 bits gives back 2121.
    settings.ProxyPort = port | 0x10000;  // only the low 16 bits count

    EXPECT_EQ(OpenSession(connection, "ftp.example.org", "anonymous", std::string("me@home"), std::nullopt, 21, true),
              ConnectResult::Ok);
    EXPECT_EQ(connection.remote.siteName, "ftp.example.org");
    EXPECT_EQ(ClientSent(), "USER anonymous@ftp.example.org\r\nPASS me@home\r\nNOOP\r\nPWD\r\n");
}

// Settings are at their defaults, so no proxy server is set. The lookup fails before any login is
// sent, and the log holds "Unknown host" alone.
TEST_F(SessionTest, ProxyWithoutServerFailsCleanly) {
    EXPECT_EQ(OpenSession(connection, "ftp.example.org", "anonymous", std::nullopt, std::nullopt, 21, true),
              ConnectResult::Failed);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
    EXPECT_EQ(Logged(), std::vector<std::string>{"Unknown host"});
}

// Without a proxy, a user name holding '@' gives the text after it as the site name.
TEST_F(SessionTest, SiteNameIsTheUserTextAfterTheAt) {
    const int port = Listen(AnonymousSession("257 \"/\"\r\n"));

    EXPECT_EQ(OpenSession(connection, "127.0.0.1", "joe@far.example.org", std::string("pw"), std::nullopt, port, false),
              ConnectResult::Ok);
    EXPECT_EQ(connection.remote.siteName, "far.example.org");
}

// The probe before the first PWD finds the server gone: both attempts to
// learn the directory count the time-out, which the session layer reports.
TEST_F(SessionTest, ServerGoneBeforeTheFirstPwd) {
    // The login is accepted at once, and the server answers the NOOP probe with 421. OpenSession
    // still returns Ok, but the connection is left unconnected with two time-outs counted.
    const int port = Listen({Say("220 Hi\r\n"), Hear(), Say("230 In\r\n"), Hear(), Say("421 Gone\r\n")});

    EXPECT_EQ(OpenSession(connection, "127.0.0.1", "anonymous", std::nullopt, std::nullopt, port, false),
              ConnectResult::Ok);
    EXPECT_EQ(connection.timedOut, 2);
    EXPECT_FALSE(connection.connected);
    EXPECT_EQ(ClientSent(), "USER anonymous\r\nNOOP\r\n");
}

// The same SiteNode is used for both attempts; after the refusal, only the changed password is
// needed for the second connect to succeed.
TEST_F(SessionTest, RefusedLoginThenRetry) {
    SiteNode site;
    site.Encryption = ENCRYPTION_OFF;  // the scripts are plain FTP servers
    site.LoginName = "joe";
    site.Password = "wrong";
    site.passwordKnown = true;
    int port = Listen({Say("220 Hi\r\n"), Hear(), Say("331 Password\r\n"), Hear(), Say("530 Login incorrect.\r\n"),
                       Hear(), Say("221 Bye\r\n")});
    site.SiteAddress = "127.0.0.1 " + std::to_string(port);
    EXPECT_EQ(ConnectSite(connection, site), ConnectResult::Failed);
    EXPECT_FALSE(connection.connected);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
    EXPECT_EQ(ClientSent(), "USER joe\r\nPASS wrong\r\nQUIT\r\n");

    site.Password = "right";
    port = Listen(
        {Say("220 Hi\r\n"), Hear(), Say("331 Password\r\n"), Hear(), Say("230 In\r\n"), Hear(), Say("200 ok\r\n"),
         Hear(), Say("257 \"/\"\r\n")});
    site.SiteAddress = "127.0.0.1 " + std::to_string(port);
    EXPECT_EQ(ConnectSite(connection, site), ConnectResult::Ok);
    EXPECT_EQ(ClientSent(), "USER joe\r\nPASS right\r\nNOOP\r\nPWD\r\n");
}

// Counts the entries of /proc/self/fd. The directory iterator's own descriptor is included, but it
// is open for both counts compared below.
size_t OpenDescriptors() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                             std::filesystem::directory_iterator()));
}

// Refused logins, whatever the code, leave no socket behind: after twenty
// of them in a row as many descriptors are open as before.
TEST_F(SessionTest, RefusedLoginsLeaveNoSocketOpen) {
    struct Refusal {
        const char* what;
        std::vector<ScriptStep> answers;  // after the greeting
    };
    const Refusal refusals[] = {
        {"USER 431", {Hear(), Say("431 Need a secure mechanism\r\n")}},
        {"USER 501", {Hear(), Say("501 Bad name\r\n")}},
        {"USER 550", {Hear(), Say("550 No such user\r\n")}},
        {"USER 530", {Hear(), Say("530 Not welcome\r\n")}},
        {"PASS 430", {Hear(), Say("331 Password\r\n"), Hear(), Say("430 Invalid\r\n")}},
        {"PASS 450", {Hear(), Say("331 Password\r\n"), Hear(), Say("450 Later\r\n")}},
        {"PASS 530", {Hear(), Say("331 Password\r\n"), Hear(), Say("530 Login incorrect.\r\n")}},
        {"ACCT 530",
         {Hear(), Say("331 Password\r\n"), Hear(), Say("332 Account\r\n"), Hear(), Say("530 No account\r\n")}},
    };
    SiteNode site;
    site.Encryption = ENCRYPTION_OFF;  // the scripts are plain FTP servers
    site.LoginName = "joe";
    site.Password = "pw";
    site.passwordKnown = true;
    // Taken before any scripted server exists, so every descriptor a round opens must be gone by
    // the final count.
    const size_t before = OpenDescriptors();
    for (int round = 0; round < 20; ++round) {
        // Twenty rounds over eight refusals: the first four run three times and the rest twice.
        const Refusal& r = refusals[static_cast<size_t>(round) % std::size(refusals)];
        SCOPED_TRACE(r.what);
        // The server hangs up after its refusal, so that it ends by itself
        // whatever the client does, and its own descriptors are gone when
        // the round is over.
        std::vector<ScriptStep> script{Say("220 Hi\r\n")};
        script.insert(script.end(), r.answers.begin(), r.answers.end());
        script.push_back(Hangup());
        // The server lives inside the loop body, so it is destroyed, and its descriptors closed,
        // at the end of each round.
        ScriptedServer server(script);
        site.SiteAddress = "127.0.0.1 " + std::to_string(server.Port());
        EXPECT_EQ(ConnectSite(connection, site), ConnectResult::Failed);
        EXPECT_FALSE(connection.controlSocket.IsOpen());
        EXPECT_FALSE(connection.connected);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// A connect never writes over a control socket that is still open.
TEST_F(SessionTest, NewConnectClosesAnOpenControlSocket) {
    // One end of a local socket pair plays an old control socket left open. The other end shows
    // whether the client closed it.
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    connection.controlSocket.Adopt(pair[0]);
    const int port = Listen(AnonymousSession("257 \"/\"\r\n"));

    EXPECT_EQ(OpenSession(connection, "127.0.0.1", "anonymous", std::string("me@home"), std::nullopt, port, false),
              ConnectResult::Ok);
    EXPECT_TRUE(connection.controlSocket.IsOpen());
    // The far end sees the end of data once the stale end is closed.
    char byte;
    // recv with MSG_DONTWAIT returns 0 only once the far end is closed. While it stays open, recv
    // fails with EAGAIN instead.
    EXPECT_EQ(recv(pair[1], &byte, 1, MSG_DONTWAIT), 0) << "the old control socket is still open";
    close(pair[1]);
    ClientSent();
}

// A site with no address fails, yet the site's port is copied to currentPort first. An address of
// blanks fails the same way.
TEST_F(SessionTest, SiteWithoutAddressFails) {
    SiteNode site;
    site.Encryption = ENCRYPTION_OFF;  // the scripts are plain FTP servers
    site.Port = 2121;
    EXPECT_EQ(ConnectSite(connection, site), ConnectResult::Failed);
    EXPECT_EQ(connection.remote.currentPort, 2121);
    site.SiteAddress = "  ";
    EXPECT_EQ(ConnectSite(connection, site), ConnectResult::Failed);
}

TEST_F(SessionTest, ConnectTimeOutEndsInServiceNotAvailable) {
    // A short connect limit, because the full-queue listener never completes the connect, and the
    // test would otherwise wait for the default limit.
    SetConnectTimeoutMs(200);
    SilentListener silent;

    EXPECT_EQ(OpenSession(connection, "127.0.0.1", "anonymous", std::nullopt, std::nullopt, silent.Port(), false),
              ConnectResult::Failed);
    // "Sending login..." is logged before the connect gives up, followed only by the time-out's
    // message.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"Sending login...", "Service not available."}));
}

// Records whether the wait hook was called with window input pending; returning true asks for the
// wait to be cancelled.
bool cancelAsked = false;
bool CancelOnWindowInput(uint32_t signals) {
    cancelAsked = (signals & SIG_WINDOW) != 0;
    return cancelAsked;
}

TEST_F(SessionTest, CancelInTheConnectWindow) {
    SilentListener silent;
    SetEngineHooks({.serveWait = &CancelOnWindowInput});
    cancelAsked = false;
    // Window input that has arrived once the wait starts.
    SetWaitHooks({.hasPendingInput = [] { return true; }, .sleep = nullptr});

    // The wait sees input as pending at once and has no sleep hook, so the connect's wait is
    // cancelled on its first look.
    const ConnectResult result =
        OpenSession(connection, "127.0.0.1", "anonymous", std::nullopt, std::nullopt, silent.Port(), false);
    // Restored right after the call so that later tests wait in the normal way whatever the checks
    // below find.
    SetWaitHooks({});
    EXPECT_EQ(result, ConnectResult::Cancelled);
    EXPECT_TRUE(cancelAsked);
    EXPECT_FALSE(connection.controlSocket.IsOpen());
}

// Asks for an abort whenever window input is signalled, unlike CancelOnWindowInput, which records
// nothing.
bool AbortOnWindowInput(uint32_t signals) { return (signals & SIG_WINDOW) != 0; }

// What the user does once the greeting is awaited, told apart from the
// connect's own wait by the greeting's far longer time limit.
bool breakWhenGreeting = false;
bool windowInput = false;
// The sleep hook for the wait: the connect's own waits, below 60000 ms, are real polls. Only the
// greeting's hour-long wait is replaced, either by a break C or by window input that
// hasPendingInput then reports. Either way it returns without sleeping.
void UserActsDuringLongWaits(std::span<pollfd> fds, int ms) {
    if (ms < 60000) {
        poll(fds.data(), fds.size(), ms);
    } else if (breakWhenGreeting) {
        RaiseBreaks(BREAK_C);
    } else {
        windowInput = true;
    }
}

// "Abort" in the connect window or break C while the greeting is awaited
// ends the wait at once, not when the reply time limit runs out; the
// socket is closed and the abort is remembered until the operation ends.
TEST_F(SessionTest, AnAbortEndsTheGreetingWaitAtOnce) {
    // The abort comes through each of the two routes in turn, with the same checks.
    for (const bool byBreak : {false, true}) {
        SCOPED_TRACE(byBreak ? "break C" : "window");
        // With an open queue the connect completes, but the server never sends a greeting, so only
        // the greeting wait is left to end.
        SilentListener mute(SilentListener::Open);
        // An hour-long reply limit would hang the test if the abort did not end the wait.
        SetReplyTimeoutMs(3600 * 1000);
        SetConnectTimeoutMs(5000);
        SetEngineHooks({.serveWait = &AbortOnWindowInput});
        breakWhenGreeting = byBreak;
        windowInput = false;
        SetWaitHooks({.hasPendingInput = [] { return windowInput; }, .sleep = &UserActsDuringLongWaits});

        const ConnectResult result =
            OpenSession(connection, "127.0.0.1", "anonymous", std::nullopt, std::nullopt, mute.Port(), false);
        // Hooks and limits are restored before the checks so the next round and later tests start
        // from the defaults.
        SetWaitHooks({});
        SetReplyTimeoutMs(kReplyTimeoutMs);
        SetConnectTimeoutMs(kConnectTimeoutMs);
        EXPECT_EQ(result, ConnectResult::Failed);
        EXPECT_FALSE(connection.controlSocket.IsOpen());
        EXPECT_FALSE(connection.connected);
        // The abort stays recorded after OpenSession returns and must be cleared here. The break C
        // has been taken, so none is left pending.
        EXPECT_TRUE(UserAbortRequested());
        ClearUserAbort();
        EXPECT_EQ(PeekBreaks(BREAK_C), 0u);
    }
}

}  // namespace
}  // namespace vorlix::test
