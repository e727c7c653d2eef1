// CONNECT against scripted servers: the site it builds from SETATTR and
// SITE, as the session keeps it once logged in.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ControlConnectionTest.h"
#include "ScriptedServer.h"
#include "SettingsGlobalsGuard.h"
#include "arexx/ScriptCommands.h"
#include "arexx/ScriptParameters.h"
#include "core/Session.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"

namespace vorlix::test {
namespace {

// Each command heard is answered with the next reply.
std::vector<ScriptStep> Answers(const std::vector<std::string>& replies) {
    // Each reply is preceded by a Hear step and given the CRLF ending the protocol needs, so the
    // server answers one command per reply.
    std::vector<ScriptStep> script;
    for (const std::string& reply : replies) {
        script.push_back(Hear());
        script.push_back(Say(reply + "\r\n"));
    }
    return script;
}

// Greeting, USER, PASS and the first PWD (after its NOOP probe), then the
// replies in `more`.
std::vector<ScriptStep> LoginThen(const std::vector<std::string>& more) {
    // The greeting is said before anything is heard, as a server speaks first.
    std::vector<ScriptStep> script{Say("220 Ready\r\n")};
    // In order: USER gets 331, PASS 230, the NOOP probe 200 and PWD 257; `more` then answers what
    // follows.
    std::vector<std::string> replies{"331 Password", "230 In", "200 NOOP ok", "257 \"/\" is current"};
    replies.insert(replies.end(), more.begin(), more.end());
    for (ScriptStep& step : Answers(replies)) script.push_back(std::move(step));
    return script;
}

// Gives the value of the first variable with that exact name, or nullopt if the answer has none.
std::optional<std::string> Var(const ScriptAnswer& answer, const std::string& name) {
    for (const ScriptVariable& v : answer.variables)
        if (v.name == name) return v.value;
    return std::nullopt;
}

class ScriptConnectTest : public ControlConnectionTest {
protected:
    // The base fixture is set up on the global ftpConnection that the script commands use.
    ScriptConnectTest() : ControlConnectionTest(ftpConnection) {}

    void SetUp() override {
        ControlConnectionTest::SetUp();
        // The script commands work on global session, login, pending-site and site-list state, so
        // it is wiped before each test and again after it.
        Reset();
        // The expected PASS lines below depend on this anonymous password.
        settings.AnonymousPW = "me@example.org";
    }
    void TearDown() override {
        // Disconnect comes before Reset so the session is closed while its state still exists.
        Disconnect();
        Reset();
        ControlConnectionTest::TearDown();
    }
    static void Reset() {
        sessionState = SessionState{};
        scriptLogin = ScriptLogin{};
        pendingSite = SiteNode{};
        FreeSiteList(siteList);
    }

    SettingsGlobalsGuard globals_;
};

TEST_F(ScriptConnectTest, TheSiteConnectBuildsCarriesTheEncryptionOfSetAttrAndOfSite) {
    // Plain FTP throughout: these servers speak no TLS.
    const int first = Listen(LoginThen({"200 NOOP ok", "221 Bye"}));
    // SETATTR only records the host, port and encryption; nothing connects until CONNECT.
    ASSERT_EQ(RunScriptCommand("SETATTR HOST=127.0.0.1 PORT=" + std::to_string(first) + " ENCRYPTION=3").rc, 0);
    ASSERT_EQ(RunScriptCommand("CONNECT NOSCAN").rc, 0);
    ASSERT_TRUE(sessionState.currentSite);
    EXPECT_EQ(sessionState.currentSite->Encryption, ENCRYPTION_OFF);
    EXPECT_EQ(sessionState.currentSite->Port, first);
    // The stem is given in lower case and the variable names come back under S.
    const ScriptAnswer got = RunScriptCommand("GETATTR s");
    EXPECT_EQ(Var(got, "S.CONNECTED"), "1");
    EXPECT_EQ(Var(got, "S.ENCRYPTION"), "none");

    // SITE while connected: the entry waits for CONNECT, whole.
    ScriptedServer second(LoginThen({"221 Bye"}));
    // The entry goes straight into the global site list for SITE to find.
    auto entry = NewSiteNode();
    entry->SiteName = "Pinned";
    entry->SiteAddress = "127.0.0.1";
    entry->Port = second.Port();
    entry->Anonymous = true;
    entry->Encryption = ENCRYPTION_OFF;
    entry->TrustedCertificate = "AB:CD:EF";
    AddSiteNode(siteList, std::move(entry));
    ASSERT_EQ(RunScriptCommand("SETATTR ENCRYPTION=0").rc, 0);
    // SITE finds "Pinned" from "pinned", so the lookup ignores case; while connected it only
    // queues the entry.
    ASSERT_EQ(RunScriptCommand("SITE pinned").rc, 0);
    ASSERT_EQ(RunScriptCommand("CONNECT NOSCAN").rc, 0);
    ASSERT_TRUE(sessionState.currentSite);
    EXPECT_EQ(sessionState.currentSite->Port, second.Port());
    EXPECT_EQ(sessionState.currentSite->Encryption, ENCRYPTION_OFF);
    // The whole entry reaches the session, including fields SETATTR never sets.
    EXPECT_EQ(sessionState.currentSite->TrustedCertificate, "AB:CD:EF");
    EXPECT_EQ(sessionState.lastSiteListName, "Pinned");

    Disconnect();
    // The second server saw the anonymous login, the NOOP probe, PWD and the closing QUIT.
    EXPECT_EQ(second.Received(), "USER anonymous\r\nPASS me@example.org\r\nNOOP\r\nPWD\r\nQUIT\r\n");
    // The fixture's own server, the first one, heard one NOOP more before its QUIT than the
    // second.
    EXPECT_EQ(ClientSent(), "USER anonymous\r\nPASS me@example.org\r\nNOOP\r\nPWD\r\nNOOP\r\nQUIT\r\n");
}

}  // namespace
}  // namespace vorlix::test
