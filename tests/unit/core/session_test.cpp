// The session operations against scripted servers: the exact dialogue of a
// connect with its listing, what the window, the log and the directory
// cache show afterwards, cancelling, the remembered directory, failed
// connects that leave the last session's site alone, reconnects and the end
// of a session.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "LoopbackAddresses.h"
#include "SessionFixture.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "core/SessionWindowHooks.h"
#include "ftp/RemoteDir.h"
#include "ui/SiteConfigWindow.h"
#include "listing/DirEntry.h"
#include "platform/BreakSignals.h"
#include "ui/toolkit/Window.h"

namespace vorlix::test {
namespace {

namespace tk = toolkit;
namespace headless = toolkit::headless;

// A cached list under `path` that is also shown, as a running session leaves it.
void ShowCachedList(const std::string& path) {
    // Stands in for what an earlier session left behind: one entry, cached under `path` and shown.
    auto list = std::make_unique<DirList>();
    list->Append(MakeDirEntry("old", std::nullopt, std::nullopt, std::nullopt, MODE_FILE, 1));
    // Taken before the move, so `fileList` points at the list the cache then owns.
    fileList = list.get();
    dirCache.Store(std::move(list), path);
    ShowDirList(true);
}

// The script's order is the dialogue the client must follow: login, change to the start directory,
// list it, then quit on disconnect.
TEST_F(SessionTest, ConnectChangesToTheStartDirectoryListsItAndDisconnectEndsItAll) {
    DataServer data(kListing);
    std::vector<ScriptStep> script = LoginScript();
    Append(script, CwdScript("/pub"));
    Append(script, ListScript(data.Port()));
    Append(script, Answers({"221 Bye"}));
    const int port = Listen(script);
    // A cached "/old" list is shown first, so the test can check that a new connect drops the
    // earlier session's cache.
    ShowCachedList("/old");
    SiteNode site = SiteAt(port, "pub");
    site.LocalDir = "/tmp/downloads";

    // A second argument of false means the directory is listed after login; the no-scan test
    // passes true and gets no list.
    ASSERT_EQ(ConnectAndList(site, false), ConnectAndListResult::Connected);
    EXPECT_TRUE(ftpConnection.connected);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"incoming", "readme.txt"}));
    // Only the new directory is cached; "/old" was dropped.
    EXPECT_EQ(dirCache.Labels(), std::vector<std::string>{"/pub"});  // the old session's cache is gone
    EXPECT_EQ(tk::AttachedRows(MainWindowId(), GID_FILELIST), &fileList->rows);
    EXPECT_EQ(SessionRemote().siteName, *site.SiteAddress);
    EXPECT_EQ(sessionState.localDir, "/tmp/downloads");
    EXPECT_EQ(tk::GadgetText(MainWindowId(), GID_SITE), *site.SiteAddress);
    EXPECT_EQ(tk::GadgetText(MainWindowId(), GID_DRAWER), "/pub");
    EXPECT_EQ(tk::GadgetText(MainWindowId(), GID_LOCALDRAWER), "/tmp/downloads");
    EXPECT_EQ(MainWindowState(), MainState::Connected);
    EXPECT_FALSE(ConnectWindowOpen());
    EXPECT_FALSE(headless::BusyPointer(MainWindowId()));
    EXPECT_TRUE(Logged("Connecting..."));
    EXPECT_TRUE(Logged("Changing drawer..."));
    EXPECT_FALSE(Logged("Disconnected..."));

    Disconnect();
    EXPECT_FALSE(ftpConnection.connected);
    EXPECT_EQ(fileList, nullptr);
    EXPECT_EQ(dirCache.Count(), 0u);
    EXPECT_EQ(MainWindowState(), MainState::NotConnected);
    // The port is reset, but the site name and remote directory survive so Reconnect can use them.
    EXPECT_EQ(SessionRemote().currentPort, 0);
    // What a reconnect needs survives.
    EXPECT_EQ(SessionRemote().siteName, *site.SiteAddress);
    EXPECT_EQ(SessionRemote().remoteDir, "/pub");
    // The start directory "pub" is sent as given, and "/pub" is the path the server reports back.
    EXPECT_EQ(ClientSent(), kLoginDialogue + "NOOP\r\nCWD pub\r\nPWD\r\n" + kListDialogue + "QUIT\r\n");
}

// The password is kept in the session's copy of the site while it is connected and cleared from
// that copy when the session ends.
TEST_F(SessionTest, DisconnectWipesTheSessionsPassword) {
    std::vector<ScriptStep> script = LoginScript();
    Append(script, CwdScript("/pub"));
    Append(script, Answers({"221 Bye"}));
    SiteNode site = SiteAt(Listen(script), "pub");
    site.Anonymous = false;
    site.LoginName = "alice";
    site.Password = "a password longer than a short string";
    site.passwordKnown = true;

    // True skips the listing, so the script holds no list steps.
    ASSERT_EQ(ConnectAndList(site, true), ConnectAndListResult::Connected);
    ASSERT_TRUE(sessionState.currentSite);
    EXPECT_EQ(sessionState.currentSite->Password, site.Password);  // held while connected
    Disconnect();
    // The password is gone, not set to an empty string.
    EXPECT_FALSE(sessionState.currentSite->Password.has_value());
    // What a reconnect needs besides it survives.
    EXPECT_EQ(sessionState.currentSite->LoginName, "alice");
    EXPECT_EQ(sessionState.currentSite->SiteAddress, site.SiteAddress);
    EXPECT_EQ(ClientSent(), "AUTH TLS\r\nUSER alice\r\nPASS a password longer than a short string\r\nNOOP\r\nPWD\r\n"
                            "NOOP\r\nCWD pub\r\nPWD\r\nQUIT\r\n");
}

// With no-scan set the session logs in and changes directory, but no list is built or shown.
TEST_F(SessionTest, NoScanLogsInAndChangesDirectoryWithoutListing) {
    std::vector<ScriptStep> script = LoginScript();
    Append(script, CwdScript("/pub"));
    const int port = Listen(script);

    ASSERT_EQ(ConnectAndList(SiteAt(port, "pub"), true), ConnectAndListResult::Connected);
    EXPECT_TRUE(ftpConnection.connected);
    EXPECT_EQ(fileList, nullptr);
    EXPECT_EQ(SessionRemote().remoteDir, "/pub");
    EXPECT_EQ(ClientSent(), kLoginDialogue + "NOOP\r\nCWD pub\r\nPWD\r\n");
}

// The server refuses AUTH TLS with 500 and then USER with 530; the client sends QUIT, ends
// disconnected, and closes the connect window.
TEST_F(SessionTest, RefusedLoginEndsDisconnected) {
    const int port = Listen({Say("220 Ready\r\n"), Hear(), Say("500 AUTH not understood\r\n"), Hear(), Say("530 Not welcome\r\n"), Hear(), Say("221 Bye\r\n")});

    EXPECT_EQ(ConnectAndList(SiteAt(port), false), ConnectAndListResult::Failed);
    EXPECT_FALSE(ftpConnection.connected);
    // The log's last line is the disconnect message, so nothing is logged after the failure is
    // handled.
    EXPECT_EQ(WindowLog().back(), "Disconnected...");
    EXPECT_EQ(MainWindowState(), MainState::NotConnected);
    EXPECT_FALSE(ConnectWindowOpen());
    EXPECT_FALSE(headless::BusyPointer(MainWindowId()));
    EXPECT_EQ(ClientSent(), "AUTH TLS\r\nUSER anonymous\r\nQUIT\r\n");
}

// The two 421 answers come after USER and PASS are accepted, and then the server hangs up; the
// client treats the connection as lost and does not try to send QUIT.
TEST_F(SessionTest, ServerFoundGoneAfterLoginEndsWithoutQuit) {
    // Both alive probes of the first PWD meet 421, then the server leaves:
    // the listing finds the connection timed out and the session ends.
    std::vector<ScriptStep> script = GreetingWithoutTls();
    Append(script, Answers({"331 Password", "230 In", "421 Timeout", "421 Timeout"}));
    script.push_back(Hangup());
    const int port = Listen(script);

    EXPECT_EQ(ConnectAndList(SiteAt(port), false), ConnectAndListResult::Failed);
    EXPECT_FALSE(ftpConnection.connected);
    // `timedOut` being set is what makes the loss report "(timeout)" instead of a plain
    // disconnect.
    EXPECT_NE(ftpConnection.timedOut, 0);
    EXPECT_TRUE(Logged("Disconnected (timeout)."));
    EXPECT_EQ(WindowLog().back(), "Disconnected...");
    EXPECT_FALSE(ConnectWindowOpen());
    EXPECT_EQ(ClientSent().find("QUIT"), std::string::npos);
}

// One way of cancelling the connect window: its close gadget, or the "Abort" button.
struct CancelCase {
    const char* name;
    bool closeGadget;  // else "Abort"
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class CancelTable : public SessionTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTable, CancelsTheConnectWhileItWaits) {
    // The listener never answers, so the connect is still waiting when the cancel arrives.
    SilentListener silent;
    SiteNode site = SiteAt(silent.Port());
    // With no site name, the connect window shows the address, as checked at the end.
    site.SiteName.reset();  // the window then shows the address
    std::vector<std::string> shown;
    // If the cancel goes unnoticed, the connect fails after five seconds instead of hanging the
    // test.
    SetConnectTimeoutMs(5000);  // a cancel that goes unnoticed fails soon
    // Setting a null sink returns the current one, which the wrapper below keeps calling so normal
    // logging still happens.
    const LogSink previous = SetLogSink(nullptr);
    // The "Connecting..." log line is the moment the connect window is open and waiting, so the
    // wrapper records what the window shows and cancels from there.
    SetLogSink([&shown, previous](std::string_view line) {
        previous(line);
        // Other lines, or a line logged after the window has closed, are only passed on.
        if (line != "Connecting..." || !ConnectWindowOpen()) return;
        const tk::WindowId window = ConnectWindowId();
        shown = {tk::WindowTitle(window), tk::GadgetText(window, GID_CONNECT_SITE),
                 tk::GadgetText(window, GID_CONNECT_ABORT)};
        if (GetParam().closeGadget) {
            headless::PressCloseGadget(window);
        } else {
            headless::ClickGadget(window, GID_CONNECT_ABORT);
        }
    });

    EXPECT_EQ(ConnectAndList(site, false), ConnectAndListResult::Failed);
    EXPECT_EQ(shown, (std::vector<std::string>{"Vorlix Connect window", *site.SiteAddress, "Abort"}));
    EXPECT_FALSE(ConnectWindowOpen());
    EXPECT_FALSE(ftpConnection.connected);
    // A cancelled connect leaves no control socket open.
    EXPECT_FALSE(ftpConnection.controlSocket.IsOpen());
    EXPECT_FALSE(headless::BusyPointer(MainWindowId()));
    // A cancel is not reported as a disconnect, because no session was ever established.
    EXPECT_FALSE(Logged("Disconnected..."));
}

INSTANTIATE_TEST_SUITE_P(Session, CancelTable,
                         ::testing::Values(CancelCase{"Abort", false}, CancelCase{"CloseGadget", true}), CaseName());

TEST_F(SessionTest, HelpKeyInTheConnectWindowShowsItsHelpWithoutCancelling) {
    // Static so the captureless lambda given as the help hook can reach it; cleared because it
    // outlives each test run.
    static std::vector<std::string> helpShown;
    helpShown.clear();
    SetSessionWindowHooks({.mainWindowOpen = &MainWindowOpen,
                           .showHelp = [](const char* node) { helpShown.emplace_back(node); }});
    ASSERT_TRUE(OpenConnectWindow("ftp.example.org", MainWindowId()));

    // The Help key shows the window's help node, and ConnectWindowInput returns false, so the
    // connect goes on; Abort then returns true.
    EXPECT_TRUE(headless::InjectRawInput(ConnectWindowId(), {.key = tk::RawKey::Help}));
    EXPECT_FALSE(ConnectWindowInput());
    EXPECT_EQ(helpShown, std::vector<std::string>{"CONNECTWINDOW"});
    headless::ClickGadget(ConnectWindowId(), GID_CONNECT_ABORT);
    EXPECT_TRUE(ConnectWindowInput());
}

// A site that keeps its last directory has it written back at disconnect only when the session
// ended somewhere other than the saved directory, and only once.
TEST_F(SessionTest, RemembersTheLastDirectoryOnceAndOnlyWhenItChanged) {
    auto node = NewSiteNode();
    *node = SiteAt(0);
    // SaveRemDir makes the disconnect write the session's final directory into the entry.
    node->SaveRemDir = true;
    node->RemoteDir = "pub";
    SiteNode* entry = AddSiteNode(siteList, std::move(node))->node.get();

    {
        std::vector<ScriptStep> script = LoginScript();
        Append(script, CwdScript("/pub"));
        Append(script, CwdScript("/pub/incoming"));
        Append(script, Answers({"221 Bye"}));
        entry->SiteAddress = "127.0.0.1 " + std::to_string(Listen(script));
        ASSERT_EQ(ConnectAndList(*entry, true), ConnectAndListResult::Connected);
        // The session remembers which site-list entry it came from; "Test site" is the name SiteAt
        // gives.
        EXPECT_EQ(sessionState.lastSiteListName, "Test site");
        ASSERT_EQ(ChangeRemoteDir(ftpConnection, "incoming"), ChangeDirResult::Done);
        Disconnect();
        EXPECT_EQ(entry->RemoteDir, "/pub/incoming");
        // Writing the directory back marks the settings changed.
        EXPECT_TRUE(settingsChanged);
        // Empties the record of what was sent, so the second session's dialogue is checked on its
        // own.
        ClientSent();
    }
    // Cleared so the check below sees only what the second session does.
    settingsChanged = false;
    {
        std::vector<ScriptStep> script = LoginScript();
        // The saved "/pub/incoming" is now the start directory, and the session never leaves it.
        Append(script, CwdScript("/pub/incoming"));
        Append(script, Answers({"221 Bye"}));
        entry->SiteAddress = "127.0.0.1 " + std::to_string(Listen(script));
        ASSERT_EQ(ConnectAndList(*entry, true), ConnectAndListResult::Connected);
        Disconnect();
        // The first disconnect already ended the session; the second must not write anything or
        // mark anything changed.
        Disconnect();  // a second disconnect has nothing to remember
        EXPECT_EQ(entry->RemoteDir, "/pub/incoming");
        EXPECT_FALSE(settingsChanged);
        EXPECT_EQ(ClientSent(), kLoginDialogue + "NOOP\r\nCWD /pub/incoming\r\nPWD\r\nQUIT\r\n");
    }
}

// `site` in the site list, keeping its last directory.
SiteRow* AddSiteKeepingItsDirectory(const SiteNode& site) {
    auto node = NewSiteNode();
    *node = site;
    node->SaveRemDir = true;
    return AddSiteNode(siteList, std::move(node));
}

// A server that lets the session change to "/elsewhere", then says goodbye.
std::vector<ScriptStep> MovesElsewhereScript() {
    // LoginScript is given "/home" here, and the CWD to "/elsewhere" follows it.
    std::vector<ScriptStep> script = LoginScript("/home");
    Append(script, CwdScript("/elsewhere"));
    Append(script, Answers({"221 Bye"}));
    return script;
}

// Once the entry is removed from the list, the disconnect changes only the session's own copy of
// the site and marks nothing changed.
TEST_F(SessionTest, SiteRemovedFromTheListDuringTheSessionIsNotWrittenTo) {
    SiteRow* row = AddSiteKeepingItsDirectory(SiteAt(0));
    row->node->SiteAddress = "127.0.0.1 " + std::to_string(Listen(MovesElsewhereScript()));
    ASSERT_EQ(ConnectAndList(*row->node, true), ConnectAndListResult::Connected);
    // Selects the session's entry, the only row, so SiteListRemove removes that one.
    siteList.selected = 0;
    ASSERT_TRUE(SiteListRemove(siteList));
    settingsChanged = false;

    ASSERT_EQ(ChangeRemoteDir(ftpConnection, "/elsewhere"), ChangeDirResult::Done);
    Disconnect();
    EXPECT_FALSE(settingsChanged);
    EXPECT_EQ(sessionState.currentSite->RemoteDir, "/elsewhere");
    ClientSent();
}

// The session knows its entry, not the memory the entry had: a new entry
// of the same name in the very node of the removed one (as freed memory may
// be handed out again) is not the site the session ran on.
TEST_F(SessionTest, ANewEntryInTheNodeOfARemovedOneIsNotWrittenTo) {
    SiteRow* row = AddSiteKeepingItsDirectory(SiteAt(0));
    row->node->SiteAddress = "127.0.0.1 " + std::to_string(Listen(MovesElsewhereScript()));
    ASSERT_EQ(ConnectAndList(*row->node, true), ConnectAndListResult::Connected);

    std::unique_ptr<SiteNode> reused = std::move(row->node);
    siteList.rows.clear();
    const SiteNode* before = reused.get();
    *reused = SiteAt(0);
    reused->RemoteDir = "/kept";
    // Confirms the new entry really occupies the old node, so the test covers reused memory and
    // not a fresh allocation.
    ASSERT_EQ(AddSiteNode(siteList, std::move(reused))->node.get(), before);
    settingsChanged = false;

    ASSERT_EQ(ChangeRemoteDir(ftpConnection, "/elsewhere"), ChangeDirResult::Done);
    Disconnect();
    EXPECT_FALSE(settingsChanged);
    // The new entry keeps its own directory; only the session's copy takes "/elsewhere".
    EXPECT_EQ(siteList.rows[0].node->RemoteDir, "/kept");
    EXPECT_EQ(sessionState.currentSite->RemoteDir, "/elsewhere");
    ClientSent();
}

// A connect that never logs in, with what it needs besides the server.
struct FailedConnectCase {
    const char* name;
    std::vector<ScriptStep> script;  // what the server says and hears, when it answers
    // Scripted serves `script`, Closed uses a port with no listener, and Silent uses a
    // SilentListener that never answers.
    enum class Server { Scripted, Closed, Silent } server = Server::Scripted;
    bool throughProxy = false;
    // Raises a Ctrl-C break before the connect starts.
    bool breakC = false;
    int replyTimeoutMs = 0;  // 0: the usual limit
    int connectTimeoutMs = 0;
    // The reason the requester gives after "Could not connect to Failing.";
    // none: no requester, as after a break.
    const char* reason = nullptr;
};
void PrintTo(const FailedConnectCase& c, std::ostream* os) { *os << c.name; }

// Takes back any Ctrl-C break the case raised, so it does not carry into the next test.
class FailedConnectTable : public SessionTest, public ::testing::WithParamInterface<FailedConnectCase> {
protected:
    void TearDown() override {
        TakeBreaks(BREAK_C);
        SessionTest::TearDown();
    }
};

// A refused login must not take the site's remembered directory (SaveRemDir)
// from it, nor mark the settings changed, nor make the failed site the one
// Reconnect or a later disconnect works on: the last session that logged
// in stays in charge.
TEST_P(FailedConnectTable, LeavesTheSitesSettingsAndTheLastSessionAlone) {
    // Sets up a site named "Good" and what its ended session left in the session state, then makes
    // a connect to "Failing" fail in the case's way.
    const FailedConnectCase& c = GetParam();
    auto goodNode = NewSiteNode();
    goodNode->SiteName = "Good";
    goodNode->SiteAddress = "good.example.org";
    goodNode->SaveRemDir = true;
    goodNode->RemoteDir = "/good/start";
    SiteNode* good = AddSiteNode(siteList, std::move(goodNode))->node.get();
    // What a session on it left behind when it ended.
    const auto goodSession = std::make_shared<SiteNode>(*good);
    sessionState.currentSite = goodSession;
    sessionState.siteListEntry = good->id;
    sessionState.lastSiteListName = "Good";
    SessionRemote().siteName = "good.example.org";
    SessionRemote().remoteDir = "/good/where";

    // Built only for the Silent case, and kept alive until the connect is over.
    std::optional<SilentListener> silent;
    int port = 0;
    switch (c.server) {
        case FailedConnectCase::Server::Scripted: port = Listen(c.script); break;
        case FailedConnectCase::Server::Closed: port = ClosedPort(); break;
        case FailedConnectCase::Server::Silent: port = silent.emplace().Port(); break;
    }
    auto failingNode = NewSiteNode();
    failingNode->SiteName = "Failing";
    // Through a proxy, the site's address is only a hostname, and the proxy settings below send
    // the connection to the local port.
    failingNode->SiteAddress = c.throughProxy ? "ftp.example.org" : "127.0.0.1 " + std::to_string(port);
    failingNode->LoginName = "u";
    failingNode->Password = "wrong";
    failingNode->passwordKnown = true;
    failingNode->SaveRemDir = true;
    failingNode->RemoteDir = "/kept";
    failingNode->Proxy = c.throughProxy;
    SiteNode* failing = AddSiteNode(siteList, std::move(failingNode))->node.get();
    if (c.throughProxy) {
        settings.ProxyServer = "127.0.0.1";
        settings.ProxyPort = port;
    }
    // Zero keeps the usual limits, so only cases that set a limit change it.
    if (c.replyTimeoutMs != 0) SetReplyTimeoutMs(c.replyTimeoutMs);
    if (c.connectTimeoutMs != 0) SetConnectTimeoutMs(c.connectTimeoutMs);
    if (c.breakC) {
        InstallBreakHandlers();
        // The break is already pending when the connect starts, so the connect stops at once and
        // shows no requester.
        RaiseBreaks(BREAK_C);
    }
    settingsChanged = false;

    // Drops any requesters shown earlier, so `shown` holds only what this connect displayed.
    headless::TakeShownRequesters();
    EXPECT_EQ(ConnectAndList(*failing, false), ConnectAndListResult::Failed);
    EXPECT_FALSE(ftpConnection.connected);
    // The user is told why, in the server's words where it gave any, and
    // may go to the site's configuration ("OK" is the default answer here).
    const auto shown = headless::TakeShownRequesters();
    if (c.reason == nullptr) {
        EXPECT_TRUE(shown.empty());
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].body, std::string("Could not connect to Failing.\n") + c.reason);
        EXPECT_EQ(shown[0].buttons, "Site configuration...|OK");
    }
    EXPECT_EQ(failing->RemoteDir, "/kept");
    EXPECT_FALSE(settingsChanged);
    // The failed site is not marked for a directory save at disconnect.
    EXPECT_FALSE(sessionState.saveDirOnDisconnect);
    EXPECT_EQ(sessionState.currentSite, goodSession);
    EXPECT_EQ(sessionState.siteListEntry, good->id);
    EXPECT_EQ(sessionState.lastSiteListName, "Good");
    EXPECT_EQ(SessionRemote().siteName, "good.example.org");
    EXPECT_EQ(SessionRemote().remoteDir, "/good/where");

    // Nor does a disconnect afterwards find anything to remember.
    Disconnect();
    EXPECT_EQ(failing->RemoteDir, "/kept");
    EXPECT_EQ(good->RemoteDir, "/good/start");
    EXPECT_FALSE(settingsChanged);
    // Only a scripted server records what it heard, so only then is the record drained.
    if (c.server == FailedConnectCase::Server::Scripted) ClientSent();
}

INSTANTIATE_TEST_SUITE_P(
    Session, FailedConnectTable,
    ::testing::Values(
        FailedConnectCase{.name = "UserRefused",
                          .script = {Say("220 Ready\r\n"), Hear(), Say("500 AUTH not understood\r\n"), Hear(), Say("530 Not welcome\r\n"), Hear(),
                                     Say("221 Bye\r\n")},
                          .reason = "530 Not welcome"},
        FailedConnectCase{.name = "PasswordRefused",
                          .script = {Say("220 Ready\r\n"), Hear(), Say("500 AUTH not understood\r\n"), Hear(), Say("331 Password\r\n"), Hear(),
                                     Say("530 Login incorrect.\r\n"), Hear(), Say("221 Bye\r\n")},
                          .reason = "530 Login incorrect."},
        FailedConnectCase{.name = "ServiceClosing",
                          .script = {Say("220 Ready\r\n"), Hear(), Say("500 AUTH not understood\r\n"), Hear(), Say("421 Too many users\r\n"), Hear(), Hangup()},
                          .reason = "421 Too many users"},
        FailedConnectCase{.name = "ReplyTimedOut",
                          .script = {Say("220 Ready\r\n"), Hear(), Say("500 AUTH not understood\r\n"), Hear()},
                          .replyTimeoutMs = 300,
                          .reason = "The server's reply did not end in time: connection closed."},
        FailedConnectCase{.name = "ProxyRefused",
                          .script = {Say("220 Proxy ready\r\n"), Hear(), Say("500 AUTH not understood\r\n"), Hear(), Say("Sorry, not through here\r\n"), Hear(),
                                     Hangup()},
                          .throughProxy = true,
                          .reason = "Connect failed. This host is directly reachable."},
        FailedConnectCase{.name = "ConnectRefused",
                          .script = {},
                          .server = FailedConnectCase::Server::Closed,
                          .reason = "Connection refused"},
        FailedConnectCase{.name = "ConnectTimedOut",
                          .script = {},
                          .server = FailedConnectCase::Server::Silent,
                          .connectTimeoutMs = 200,
                          .reason = "Connection timed out"},
        FailedConnectCase{.name = "BreakC", .script = {}, .server = FailedConnectCase::Server::Silent, .breakC = true}),
    CaseName());

// "Site configuration..." opens the refused site's configuration, where
// the user mends the login; a site by address only has "OK", and a script
// learns of the refusal from its result alone.
TEST_F(SessionTest, ARefusedLoginOffersTheSitesConfigurationOnlyWhereThereIsOne) {
    const std::vector<ScriptStep> refusing = {Say("220 Ready\r\n"), Hear(), Say("500 AUTH not understood\r\n"), Hear(), Say("530 Not welcome\r\n"), Hear(),
                                              Say("221 Bye\r\n")};
    auto node = NewSiteNode();
    *node = SiteAt(Listen(refusing));
    node->SiteName = "Failing";
    SiteNode* entry = AddSiteNode(siteList, std::move(node))->node.get();
    settingsChanged = false;
    headless::TakeShownRequesters();
    // Answer 1 picks the first button, "Site configuration...".
    headless::QueueRequesterAnswer(1);
    bool edited = false;
    // Runs while the client waits for the user: once the site configuration window is open, it
    // types the login "alice" and clicks OK, exactly once.
    headless::SetUserStandIn([&] {
        const tk::WindowId window = SiteConfigWindowId();
        if (window == tk::kNoWindow || edited) return;
        edited = true;
        headless::TypeText(window, GID_SC_LOGIN, "alice");
        headless::ClickGadget(window, GID_SC_OK);
    });
    EXPECT_EQ(ConnectAndList(*entry, false), ConnectAndListResult::Failed);
    headless::SetUserStandIn({});
    EXPECT_TRUE(edited) << "the site configuration window opened";
    EXPECT_EQ(entry->LoginName, "alice");
    // Saving the configuration window is what marks the settings changed.
    EXPECT_TRUE(settingsChanged);
    EXPECT_EQ(headless::TakeShownRequesters().size(), 1u);
    EXPECT_EQ(ClientSent(), "AUTH TLS\r\nUSER anonymous\r\nQUIT\r\n");

    // This site is not in the site list, so there is no configuration to offer and the name shown
    // is SiteAt's "Test site".
    EXPECT_EQ(ConnectAndList(SiteAt(Listen(refusing)), false), ConnectAndListResult::Failed);
    auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].body, "Could not connect to Test site.\n530 Not welcome");
    EXPECT_EQ(shown[0].buttons, "OK");
    ClientSent();

    // A fourth argument of false means no requester is shown; the caller learns of the failure
    // only from the result.
    EXPECT_EQ(ConnectAndList(SiteAt(Listen(refusing)), false, nullptr, false), ConnectAndListResult::Failed);
    EXPECT_TRUE(headless::TakeShownRequesters().empty());
    EXPECT_EQ(ClientSent(), "AUTH TLS\r\nUSER anonymous\r\nQUIT\r\n");
}

// How the failed connect came, and how the session before it did.
struct ReconnectAfterFailureCase {
    const char* name;
    bool goodThroughSiteList;  // else by address
    bool failedInSiteField;    // else a site-list entry
};
void PrintTo(const ReconnectAfterFailureCase& c, std::ostream* os) { *os << c.name; }

class ReconnectAfterFailureTable : public SessionTest,
                                   public ::testing::WithParamInterface<ReconnectAfterFailureCase> {};

// After a failed connect, Reconnect still goes to the last site that logged in, whether the
// failure came from a site-list entry or from a URL typed in the site field.
TEST_P(ReconnectAfterFailureTable, GoesBackToTheLastSiteThatLoggedIn) {
    const ReconnectAfterFailureCase& c = GetParam();
    // A reconnect to the wrong server must fail soon, not after minutes.
    SetReplyTimeoutMs(3000);
    SetConnectTimeoutMs(3000);
    DataServer data(kListing);
    std::vector<ScriptStep> goodScript = LoginScript();
    Append(goodScript, CwdScript("/good/where"));
    Append(goodScript, ListScript(data.Port()));
    // A server of its own, separate from Listen, so its received dialogue can be checked on its
    // own at the end.
    ScriptedServer goodServer(goodScript);
    // The session before the failure, anonymous, now disconnected.
    SiteNode goodSite = SiteAt(goodServer.Port());
    if (c.goodThroughSiteList) {
        goodSite.SiteName = "Good";
        auto node = NewSiteNode();
        *node = goodSite;
        sessionState.siteListEntry = AddSiteNode(siteList, std::move(node))->node->id;
        sessionState.lastSiteListName = "Good";
        // In both cases the session's remote site name is the bare address.
        SessionRemote().siteName = "127.0.0.1";
    } else {
        // By address, the name and the address are the same and the port is held separately.
        goodSite.SiteName = goodSite.SiteAddress = "127.0.0.1";
        goodSite.Port = goodServer.Port();
        SessionRemote().siteName = "127.0.0.1";
    }
    sessionState.currentSite = std::make_shared<SiteNode>(goodSite);
    SessionRemote().remoteDir = "/good/where";

    const int failingPort = Listen({Say("220 Ready\r\n"), Hear(), Say("500 AUTH not understood\r\n"), Hear(), Say("331 Password\r\n"), Hear(),
                                    Say("530 Login incorrect.\r\n"), Hear(), Say("221 Bye\r\n")});
    if (c.failedInSiteField) {
        // The typed URL names a user but no password, so the password requester is answered with
        // "wrong".
        headless::QueueRequesterAnswer(1, std::string("wrong"));  // the password requester
        // Typing a URL into the site field and handling the main window's input starts the connect
        // the same way a user would.
        headless::TypeText(MainWindowId(), GID_SITE, "ftp://u@127.0.0.1:" + std::to_string(failingPort) + "/x");
        HandleMainWindowInput(true);
    } else {
        auto node = NewSiteNode();
        *node = SiteAt(failingPort);
        node->SiteName = "Failing";
        node->LoginName = "u";
        node->Password = "wrong";
        node->passwordKnown = true;
        SiteNode* failing = AddSiteNode(siteList, std::move(node))->node.get();
        ASSERT_EQ(ConnectAndList(*failing, false), ConnectAndListResult::Failed);
    }
    ASSERT_FALSE(ftpConnection.connected);
    // Both ways of connecting send the same failed login.
    EXPECT_EQ(ClientSent(), "AUTH TLS\r\nUSER u\r\nPASS wrong\r\nQUIT\r\n");

    EXPECT_EQ(Reconnect(), 1);
    EXPECT_TRUE(ftpConnection.connected);
    EXPECT_EQ(SessionRemote().remoteDir, "/good/where");
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"incoming", "readme.txt"}));
    // Only a session that came from a site-list entry brings its name back.
    EXPECT_EQ(sessionState.lastSiteListName, c.goodThroughSiteList ? "Good" : "");
    // Closes the control connection without QUIT, so the good server's record ends with the
    // listing.
    ftpConnection.controlSocket.Close();
    EXPECT_EQ(goodServer.Received(), kLoginDialogue + "NOOP\r\nCWD /good/where\r\nPWD\r\n" + kListDialogue);
}

INSTANTIATE_TEST_SUITE_P(
    Session, ReconnectAfterFailureTable,
    ::testing::Values(ReconnectAfterFailureCase{"EntryAfterEntry", true, false},
                      ReconnectAfterFailureCase{"EntryAfterSiteField", true, true},
                      ReconnectAfterFailureCase{"AddressAfterEntry", false, false},
                      ReconnectAfterFailureCase{"AddressAfterSiteField", false, true}),
    CaseName());

struct ReconnectCase {
    const char* name;
    bool throughSiteList;
};
void PrintTo(const ReconnectCase& c, std::ostream* os) { *os << c.name; }

class ReconnectTable : public SessionTest, public ::testing::WithParamInterface<ReconnectCase> {};

// Reconnect uses the remembered site name and remote directory, going straight back to
// "/pub/incoming" and listing it.
TEST_P(ReconnectTable, ReturnsToTheSameDirectory) {
    DataServer data(kListing);
    // The server's login directory is "/home", so only the CWD can place the session in
    // "/pub/incoming".
    std::vector<ScriptStep> script = LoginScript("/home");
    Append(script, CwdScript("/pub/incoming"));
    Append(script, ListScript(data.Port()));
    const int port = Listen(script);
    // What a session on that server left behind.
    SessionRemote().siteName = "127.0.0.1 " + std::to_string(port);
    SessionRemote().remoteDir = "/pub/incoming";
    sessionState.localDir = "/tmp/dl";
    if (GetParam().throughSiteList) {
        auto node = NewSiteNode();
        *node = SiteAt(port, "pub");
        node->SiteName = "Mine";
        AddSiteNode(siteList, std::move(node));
        sessionState.lastSiteListName = "Mine";
    }

    EXPECT_EQ(Reconnect(), 1);
    EXPECT_TRUE(ftpConnection.connected);
    EXPECT_EQ(SessionRemote().remoteDir, "/pub/incoming");
    EXPECT_EQ(sessionState.localDir, "/tmp/dl");
    EXPECT_EQ(sessionState.lastSiteListName, GetParam().throughSiteList ? "Mine" : "");
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"incoming", "readme.txt"}));
    if (GetParam().throughSiteList) {
        // The reconnect changes to the session's directory without writing it into the entry.
        EXPECT_EQ(siteList.rows[0].node->RemoteDir, "pub");  // the entry is not changed
    }
    EXPECT_EQ(ClientSent(), kLoginDialogue + "NOOP\r\nCWD /pub/incoming\r\nPWD\r\n" + kListDialogue);
}

INSTANTIATE_TEST_SUITE_P(Session, ReconnectTable,
                         ::testing::Values(ReconnectCase{"ByAddress", false}, ReconnectCase{"BySiteListName", true}),
                         CaseName());

// With nothing remembered, Reconnect does nothing and still returns 1; with a site-list name that
// no longer exists, it still tries the remembered address.
TEST_F(SessionTest, ReconnectWithoutAnEarlierSessionOrWithAVanishedEntryDoesNothing) {
    EXPECT_EQ(Reconnect(), 1);
    EXPECT_TRUE(WindowLog().empty());

    SessionRemote().siteName = "127.0.0.1 " + std::to_string(ClosedPort());
    sessionState.lastSiteListName = "Gone";
    EXPECT_EQ(Reconnect(), 1);
    // The attempt on the closed port logs only "Connecting..." and shows nothing else.
    EXPECT_EQ(WindowLog(), std::vector<std::string>{"Connecting..."});
    EXPECT_FALSE(ftpConnection.connected);
}

TEST_F(SessionTest, LostConnectionAfterATimeOutSendsNoQuitAndEmptiesTheCache) {
    // An empty script with `timedOut` set: if anything were sent, it would show in the check at
    // the end.
    Serve({});
    ftpConnection.connected = true;
    ftpConnection.timedOut = 1;
    ShowCachedList("/pub");

    // After a timeout the connection is taken as dead, so no QUIT is sent, and the cache and list
    // are cleared.
    LostConnection(ftpConnection);
    EXPECT_FALSE(ftpConnection.connected);
    EXPECT_EQ(fileList, nullptr);
    EXPECT_EQ(dirCache.Count(), 0u);
    EXPECT_EQ(MainWindowState(), MainState::NotConnected);
    EXPECT_EQ(WindowLog(), std::vector<std::string>{"Disconnected (timeout)."});
    EXPECT_EQ(ClientSent(), "");
}

// "anonymous" in any mix of cases counts as anonymous, so without a password the anonymous
// password is sent and nobody is asked.
TEST_F(SessionTest, LoginNamedAnonymousWithoutPasswordUsesTheAnonymousPassword) {
    std::vector<ScriptStep> script = LoginScript();
    const int port = Listen(script);
    SiteNode site = SiteAt(port);
    site.LoginName = "AnonYmous";
    site.passwordKnown = true;  // the keyring has none either

    ASSERT_EQ(ConnectAndList(site, true), ConnectAndListResult::Connected);
    EXPECT_TRUE(headless::TakeShownRequesters().empty());  // nobody was asked
    EXPECT_EQ(ClientSent(), "AUTH TLS\r\nUSER AnonYmous\r\nPASS me@example.org\r\nNOOP\r\nPWD\r\n");
}

// A listing that would not end: past the entry limit, or one line that
// never ends. The data connection is cut, the server's replies are taken
// with ABOR, the entries read are shown and the session goes on.
struct StoppedListingCase {
    const char* name;
    uint32_t maxEntries;
    size_t goodLines;  // entry lines before the endless part
    bool endlessLine;  // then one line without an end, else more entries
    size_t kept;
    std::vector<std::string> logged;
};
void PrintTo(const StoppedListingCase& c, std::ostream* os) { *os << c.name; }

class StoppedListingTable : public SessionTest, public ::testing::WithParamInterface<StoppedListingCase> {};

// Makes the i-th listing line; the name "file" plus seven digits is 11 characters and starts at
// offset 42, which the test relies on below.
std::string EntryLine(size_t i) {
    char name[16];
    // Seven digits cover every index up to the server's 1,000,000 lines, so the name always fits
    // in 16 bytes.
    std::snprintf(name, sizeof name, "file%07zu", i);
    return std::string("-rw-r--r--   1 ftp ftp  1024 Jan  5  2020 ") + name + "\r\n";
}

TEST_P(StoppedListingTable, KeepsWhatWasReadAndTheSessionGoesOn) {
    const StoppedListingCase& c = GetParam();
    // The entry limit for this case: 50, 1, or 1000 when the endless line is what stops the
    // listing.
    settings.MaxListingEntries = c.maxEntries;
    // Far more than any limit here: the client must stop it, not the end.
    StreamingDataServer data(
        [&c](size_t i) { return i < c.goodLines || !c.endlessLine ? EntryLine(i) : std::string(4096, 'x'); },
        1000000);
    std::vector<ScriptStep> script = LoginScript();
    Append(script, CwdScript("/pub"));
    Append(script, Answers({"200 Type A", "229 Entering Extended Passive Mode (|||" + std::to_string(data.Port()) + "|)",
                            "150 Here it comes"}));
    // After the abort, the server answers once with two lines, 426 and then 226, and both must be
    // read before the next command.
    Append(script, Answers({"426 Transfer aborted\r\n226 ABOR done"}));
    Append(script, CwdScript("/pub/incoming"));
    Append(script, Answers({"221 Bye"}));
    const int port = Listen(script);

    ASSERT_EQ(ConnectAndList(SiteAt(port, "pub"), false), ConnectAndListResult::Connected);
    // Fewer lines than the server had were sent, so the client really cut the data connection.
    EXPECT_LT(data.Sent(), 1000000u);
    std::vector<std::string> expected;
    for (size_t i = 0; i < c.kept; ++i) expected.push_back(EntryLine(i).substr(42, 11));  // the name
    EXPECT_EQ(ShownNames(), expected);
    ASSERT_NE(fileList, nullptr);
    // `stoppedAfter` records how many entries were kept.
    EXPECT_EQ(fileList->stoppedAfter, std::optional<size_t>(c.kept));
    for (const std::string& line : c.logged) EXPECT_TRUE(Logged(line)) << line;
    EXPECT_TRUE(Logged("426 Transfer aborted"));
    EXPECT_TRUE(Logged("226 ABOR done"));
    const std::string title = tk::WindowTitle(MainWindowId());
    // The window title ends with the last logged message about the stop.
    EXPECT_TRUE(title.ends_with(" - " + c.logged.back())) << title;

    // The control connection is in step: the next command gets its own reply.
    EXPECT_EQ(ChangeRemoteDir(ftpConnection, "incoming"), ChangeDirResult::Done);
    EXPECT_TRUE(ftpConnection.connected);
    EXPECT_EQ(SessionRemote().remoteDir, "/pub/incoming");
    Disconnect();
    const std::string sent = ClientSent();
    // The bytes ahead of ABOR come right after the listing dialogue, and NOOP and the CWD follow,
    // which shows the abort happened at that point in the dialogue.
    EXPECT_NE(sent.find(kListDialogue + "\xff\xf4\xff" "ABOR\r\nNOOP\r\nCWD incoming\r\n"), std::string::npos) << sent;
}

INSTANTIATE_TEST_SUITE_P(
    Session, StoppedListingTable,
    ::testing::Values(StoppedListingCase{"PastTheEntryLimit", 50, 0, false, 50,
                                         {"Listing stopped after 50 entries; the rest is not shown."}},
                      StoppedListingCase{"ALimitOfOne", 1, 0, false, 1,
                                         {"Listing stopped after 1 entries; the rest is not shown."}},
                      StoppedListingCase{"ALineWithoutEnd", 1000, 10, true, 10,
                                         {"A listing line did not end within 65536 bytes.",
                                          "Listing stopped after 10 entries; the rest is not shown."}}),
    CaseName());

// A listing with exactly as many entries as the limit (two) is complete: nothing is recorded as
// stopped and the title does not mention a stop.
TEST_F(SessionTest, ListingOfExactlyTheLimitIsWhole) {
    settings.MaxListingEntries = 2;
    DataServer data(kListing);
    std::vector<ScriptStep> script = LoginScript();
    Append(script, CwdScript("/pub"));
    Append(script, ListScript(data.Port()));
    const int port = Listen(script);

    ASSERT_EQ(ConnectAndList(SiteAt(port, "pub"), false), ConnectAndListResult::Connected);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"incoming", "readme.txt"}));
    ASSERT_NE(fileList, nullptr);
    EXPECT_FALSE(fileList->stoppedAfter.has_value());
    EXPECT_EQ(tk::WindowTitle(MainWindowId()).find("Listing stopped"), std::string::npos);
    EXPECT_EQ(ClientSent(), kLoginDialogue + "NOOP\r\nCWD pub\r\nPWD\r\n" + kListDialogue);
}

}  // namespace
}  // namespace vorlix::test
