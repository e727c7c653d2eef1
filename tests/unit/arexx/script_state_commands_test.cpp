// The commands that set and report the connection parameters, without a
// server: SETATTR, SITE, LCD and GETATTR, and the refusals of the commands
// that need one.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arexx/ScriptCommands.h"
#include "arexx/ScriptParameters.h"
#include "core/QuietMode.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "ftp/ControlConnection.h"
#include "ftp/RemoteSession.h"
#include "listing/FileListView.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"

namespace vorlix {
namespace {

// Fixture for commands that read and write process-wide state: the remote session, session state,
// script login, pending site, connection flags, quiet flag and site list. Reset restores all of
// these before and after each test, so no test sees another's values. The global settings are not
// reset, so tests that change them restore them themselves.
class ScriptStateTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        // Tests point fileList at a local list. It is cleared here so no later test is left
        // holding a pointer to a list that no longer exists.
        fileList = nullptr;
        Reset();
    }

    static void Reset() {
        SessionRemote() = RemoteSession{};
        sessionState = SessionState{};
        scriptLogin = ScriptLogin{};
        pendingSite = SiteNode{};
        ftpConnection.connected = false;
        ftpConnection.tls = ConnectionTls{};
        quiet = false;
        FreeSiteList(siteList);
    }

    // The value of variable `name` in `answer`; none when it was not set.
    static std::optional<std::string> Var(const ScriptAnswer& answer, const std::string& name) {
        // The first variable whose name matches exactly wins.
        for (const ScriptVariable& v : answer.variables)
            if (v.name == name) return v.value;
        return std::nullopt;
    }

    // The answer as the client reads it, the streamed variables included.
    static ScriptAnswer Received(const ScriptAnswer& answer) {
        // Passes the answer through the encoder and reader so the test sees what a client would.
        // The test fails if the encoded text does not read back as Done.
        ScriptAnswerReader reader;
        EXPECT_EQ(reader.Feed(EncodeScriptAnswer(answer)), ScriptAnswerReader::State::Done);
        return reader.Answer();
    }

    static std::vector<std::string> Names(const ScriptAnswer& answer) {
        std::vector<std::string> names;
        for (const ScriptVariable& v : answer.variables) names.push_back(v.name);
        return names;
    }

    // Appends a row with a known password, remote dir /pub and no local dir. A null name, address
    // or login leaves that field at the new node's default. Port 8021 also marks the row as using
    // the proxy, so the proxy flag can be checked without another parameter.
    static void AddRow(const char* name, const char* address, const char* login, int port, uint8_t kind,
                       bool bar = false) {
        auto node = NewSiteNode();
        if (name) node->SiteName = name;
        if (address) node->SiteAddress = address;
        if (login) node->LoginName = login;
        node->Password = "stored-secret";
        node->passwordKnown = true;
        node->Port = port;
        node->MenuType = kind;
        node->BarLabel = bar;
        node->RemoteDir = "/pub";
        node->Proxy = port == 8021;
        AddSiteNode(siteList, std::move(node));
    }
};

// Leading decimal digits are read up to the first non-digit, so 21abc gives 21 and text not
// starting with a digit gives none. The twenty-digit run comes back as 65536 rather than a wrapped
// value.
TEST_F(ScriptStateTest, PortValuesBeginWithADigit) {
    struct Case {
        const char* text;
        std::optional<int> port;
    };
    const Case cases[] = {
        {"2121", 2121}, {"21abc", 21}, {"0", 0},         {"abc", std::nullopt}, {"", std::nullopt},
        {" 21", std::nullopt}, {"-21", std::nullopt}, {"99999999999999999999", 65536},
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptPortValue(c.text), c.port) << '"' << c.text << '"';
}

// The leading digits must give 0 to 3, which map in order to when-offered, required, implicit and
// off. Leading zeros (03) are accepted and trailing text (2abc) is ignored. 259, which would be 3
// if cut to a byte, is still refused.
TEST_F(ScriptStateTest, EncryptionValuesAreTheNumbersOfTheFourChoices) {
    struct Case {
        const char* text;
        std::optional<uint8_t> encryption;
    };
    const Case cases[] = {
        {"0", ENCRYPTION_WHEN_OFFERED}, {"1", ENCRYPTION_REQUIRED}, {"2", ENCRYPTION_IMPLICIT},
        {"3", ENCRYPTION_OFF},          {"2abc", ENCRYPTION_IMPLICIT}, {"03", ENCRYPTION_OFF},
        {"4", std::nullopt},            {"10", std::nullopt},          {"259", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"-1", std::nullopt}, {" 1", std::nullopt},
        {"TLS", std::nullopt},          {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptEncryptionValue(c.text), c.encryption) << '"' << c.text << '"';
}

// Case-insensitive prefix test: any text beginning with TRUE or FALSE counts, so TrueOrNot is
// true, while TRU and YES give none.
TEST_F(ScriptStateTest, QuietValuesBeginWithTrueOrFalse) {
    struct Case {
        const char* text;
        std::optional<bool> on;
    };
    const Case cases[] = {{"TRUE", true},  {"true", true},           {"TrueOrNot", true}, {"FALSE", false},
                          {"falsE", false}, {"YES", std::nullopt},     {"", std::nullopt},  {"TRU", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ScriptQuietValue(c.text), c.on) << '"' << c.text << '"';
}

// From a 3000-character input each value is cut to its field's limit: host 49, user name and
// password 29, local dir 255, remote dir 2048. USEPROXY and QUIET=true set their flags. Setting
// HOST clears the remembered site-list name.
TEST_F(ScriptStateTest, SetAttrCutsEveryValueToItsLimitAndGetAttrReportsIt) {
    const std::string longText(3000, 'x');
    sessionState.lastSiteListName = "From the list";
    const ScriptAnswer set = RunScriptCommand("SETATTR HOST=" + longText + " PORT=2121 USERNAME=" + longText +
                                              " PASSWORD=" + longText + " LOCALDIR=" + longText +
                                              " REMOTEDIR=" + longText + " USEPROXY QUIET=true");
    EXPECT_EQ(set.rc, 0);
    EXPECT_EQ(SessionRemote().siteName, std::string(49, 'x'));
    EXPECT_EQ(sessionState.lastSiteListName, "");  // HOST names no site-list entry
    EXPECT_EQ(scriptLogin.userName, std::string(29, 'x'));
    EXPECT_EQ(scriptLogin.password, std::string(29, 'x'));
    EXPECT_EQ(sessionState.localDir, std::string(255, 'x'));
    EXPECT_EQ(SessionRemote().remoteDir, std::string(2048, 'x'));
    EXPECT_EQ(SessionRemote().currentPort, 2121);
    EXPECT_TRUE(scriptLogin.useProxy);
    EXPECT_TRUE(quiet);

    // What is not given stays; a port that is no number changes nothing;
    // QUIET only moves on TRUE or FALSE.
    EXPECT_EQ(RunScriptCommand("SETATTR PORT=abc QUIET=maybe").rc, 0);
    EXPECT_EQ(SessionRemote().currentPort, 2121);
    EXPECT_TRUE(quiet);
    EXPECT_EQ(SessionRemote().siteName, std::string(49, 'x'));
    EXPECT_EQ(RunScriptCommand("SETATTR QUIET=False").rc, 0);
    EXPECT_FALSE(quiet);
    // ANONYMOUS empties the user name even when USERNAME is given in the same command.
    EXPECT_EQ(RunScriptCommand("SETATTR USERNAME=other ANONYMOUS").rc, 0);
    EXPECT_EQ(scriptLogin.userName, "");
    // The long user name is set again so GETATTR has a cut value to report.
    EXPECT_EQ(RunScriptCommand("SETATTR USERNAME=" + longText).rc, 0);

    const ScriptAnswer got = RunScriptCommand("GETATTR STEM=info");
    EXPECT_EQ(got.rc, 0);
    // GETATTR emits fourteen variables in this fixed order, each named with the stem in upper case
    // (info becomes INFO).
    EXPECT_EQ(Names(got), (std::vector<std::string>{"INFO.VERSION", "INFO.SCREEN", "INFO.HOST", "INFO.PORT",
                                                    "INFO.PROXYHOST", "INFO.PROXYPORT", "INFO.USEPROXY",
                                                    "INFO.ANONYMOUS", "INFO.USERNAME", "INFO.LOCALDIR",
                                                    "INFO.REMOTEDIR", "INFO.CONNECTED", "INFO.QUIET",
                                                    "INFO.ENCRYPTION"}));
    EXPECT_EQ(Var(got, "INFO.HOST"), std::string(49, 'x'));
    EXPECT_EQ(Var(got, "INFO.PORT"), "2121");
    EXPECT_EQ(Var(got, "INFO.USEPROXY"), "1");
    // ANONYMOUS reads 0 because a user name is set; with none, as in the next test, it reads 1.
    EXPECT_EQ(Var(got, "INFO.ANONYMOUS"), "0");
    EXPECT_EQ(Var(got, "INFO.USERNAME"), std::string(29, 'x'));
    EXPECT_EQ(Var(got, "INFO.CONNECTED"), "0");  // no connection: nothing is sent
    EXPECT_EQ(Var(got, "INFO.QUIET"), "0");
    EXPECT_EQ(Var(got, "INFO.ENCRYPTION"), "none");
    // Only the fixed start of the version text and its ')' CR LF ending are checked.
    const std::string version = Var(got, "INFO.VERSION").value_or("");
    EXPECT_EQ(version.rfind("Vorlix ", 0), 0u) << version;
    EXPECT_EQ(version.substr(version.size() - 3), ")\r\n") << version;
}

// A bare word after GETATTR is taken as the stem, so the names start with S. SCREEN gives the
// public screen name only while OpenOnDefaultScreen is off. The settings are copied first and
// restored at the end because Reset leaves them alone.
TEST_F(ScriptStateTest, GetAttrReportsTheScreenAndProxySettings) {
    const Settings saved = settings;
    settings.OpenOnDefaultScreen = false;
    settings.PubScreen = "Work";
    settings.ProxyServer = "proxy.example";
    settings.ProxyPort = 8021;
    const ScriptAnswer got = RunScriptCommand("GETATTR s");
    EXPECT_EQ(Var(got, "S.SCREEN"), "Work");
    EXPECT_EQ(Var(got, "S.PROXYHOST"), "proxy.example");
    EXPECT_EQ(Var(got, "S.PROXYPORT"), "8021");
    EXPECT_EQ(Var(got, "S.ANONYMOUS"), "1");
    settings.OpenOnDefaultScreen = true;
    EXPECT_EQ(Var(RunScriptCommand("GETATTR s"), "S.SCREEN"), "");
    settings = saved;
}

// A stem holding '=' cannot form variable names. GETATTR then fails with rc 5 and the invalid-name
// code in RC2, and emits no variable, the FILELIST ones included.
TEST_F(ScriptStateTest, StemThatCannotNameAVariableFailsWithTheErrorCode) {
    const ScriptAnswer got = RunScriptCommand("GETATTR \"a=b\" FILELIST");
    EXPECT_EQ(got.rc, 5);
    EXPECT_EQ(got.rc2, std::to_string(kScriptInvalidVariableName));
    EXPECT_TRUE(got.variables.empty());
}

// Every row counts, including the group, the bar and rows without an address, giving four here.
// PASSWORD is sent empty for each row, and the stored password appears in no value. Row 3's port
// 8021 made AddRow mark it as a proxy row, so USEPROXY is 1. Its login makes ANONYMOUS 0, while
// row 1 has none and reads 1.
TEST_F(ScriptStateTest, HotlistCountsEveryRowAndHandsOutNoPassword) {
    AddRow("Sites", nullptr, nullptr, 0, SITE_KIND_GROUP);
    AddRow("Aminet", "ftp.aminet.net", nullptr, 21, SITE_KIND_MEMBER);
    AddRow(nullptr, nullptr, nullptr, 0, SITE_KIND_SITE, true);
    AddRow("Work", "work.example", "me", 8021, SITE_KIND_SITE);
    const ScriptAnswer got = RunScriptCommand("GETATTR STEM=info HOTLIST");
    EXPECT_EQ(got.rc, 0);
    EXPECT_EQ(Var(got, "INFO.HOTLIST.COUNT"), "4");
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Var(got, "INFO.HOTLIST." + std::to_string(n) + ".PASSWORD"), "");
    for (const ScriptVariable& v : got.variables) EXPECT_EQ(v.value.find("stored-secret"), std::string::npos);

    EXPECT_EQ(Var(got, "INFO.HOTLIST.1.NAME"), "Aminet");
    EXPECT_EQ(Var(got, "INFO.HOTLIST.1.ANONYMOUS"), "1");
    EXPECT_EQ(Var(got, "INFO.HOTLIST.2.NAME"), "");  // the bar
    EXPECT_EQ(Var(got, "INFO.HOTLIST.3.ADDRESS"), "work.example");
    EXPECT_EQ(Var(got, "INFO.HOTLIST.3.PORT"), "8021");
    EXPECT_EQ(Var(got, "INFO.HOTLIST.3.USERNAME"), "me");
    EXPECT_EQ(Var(got, "INFO.HOTLIST.3.ANONYMOUS"), "0");
    EXPECT_EQ(Var(got, "INFO.HOTLIST.3.REMOTEDIR"), "/pub");
    EXPECT_EQ(Var(got, "INFO.HOTLIST.3.LOCALDIR"), "");
    EXPECT_EQ(Var(got, "INFO.HOTLIST.3.USEPROXY"), "1");
    // The fields of one row in their order, after the fourteen state variables.
    const std::vector<std::string> names = Names(got);
    ASSERT_GE(names.size(), 23u);
    // Positions 14 to 22 hold the nine fields of row 0, directly after the state variables, and
    // COUNT comes after every row.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 14, names.begin() + 23),
              (std::vector<std::string>{"INFO.HOTLIST.0.NAME", "INFO.HOTLIST.0.ADDRESS", "INFO.HOTLIST.0.PORT",
                                        "INFO.HOTLIST.0.USERNAME", "INFO.HOTLIST.0.PASSWORD",
                                        "INFO.HOTLIST.0.ANONYMOUS", "INFO.HOTLIST.0.REMOTEDIR",
                                        "INFO.HOTLIST.0.LOCALDIR", "INFO.HOTLIST.0.USEPROXY"}));
    EXPECT_EQ(names.back(), "INFO.HOTLIST.COUNT");
}

// With no file list, FILELIST still adds COUNT as 0, giving 15 variables: the fourteen state ones
// plus the count.
TEST_F(ScriptStateTest, FileListGivesEveryEntryOrJustACountOfNone) {
    const ScriptAnswer none = Received(RunScriptCommand("GETATTR s FILELIST"));
    EXPECT_EQ(none.variables.size(), 15u);
    EXPECT_EQ(none.variables.back().name, "S.FILELIST.COUNT");
    EXPECT_EQ(none.variables.back().value, "0");

    DirList list;
    list.Append(MakeDirEntry("pub", "Jan  5 12:34", {}, {}, 0x41ed, 512));
    list.Append(MakeDirEntry("up -> pub", "Jan  5 12:34", {}, {}, 0xa1ff, 3));
    // The size 5000000000 is above 2^32, so the reported SIZE shows it is not cut to 32 bits.
    list.Append(MakeDirEntry("big.iso", "Jan  5 12:34", {}, {}, 0x81a4, 5000000000));
    list.Append(MakeDirEntry("dev", "Jan  5 12:34", {}, {}, 0x61a4, 0));
    fileList = &list;
    // TYPE comes from each entry's mode: DIR, LINK, and FILE for both the regular file and the
    // device, as checked below.
    const ScriptAnswer answer = RunScriptCommand("GETATTR s HOTLIST FILELIST");
    // The entries were copied when the command ran; the list may go before
    // they are sent.
    fileList = nullptr;
    list.Clear();
    const ScriptAnswer got = Received(answer);
    EXPECT_EQ(Var(got, "S.HOTLIST.COUNT"), "0");
    EXPECT_EQ(Var(got, "S.FILELIST.COUNT"), "4");
    EXPECT_EQ(Var(got, "S.FILELIST.0.NAME"), "pub");
    EXPECT_EQ(Var(got, "S.FILELIST.0.TYPE"), "DIR");
    EXPECT_EQ(Var(got, "S.FILELIST.1.TYPE"), "LINK");
    EXPECT_EQ(Var(got, "S.FILELIST.2.SIZE"), "5000000000");
    EXPECT_EQ(Var(got, "S.FILELIST.2.TYPE"), "FILE");
    EXPECT_EQ(Var(got, "S.FILELIST.3.TYPE"), "FILE");  // a block device is no directory here
}

// SITE finds a site-list row by name regardless of case, and no match gives rc 5. While
// disconnected it copies the row's address, remote dir, login, password and port into the script
// parameters and remembers the row name. The local dir stays, because the row has none, and
// pendingSite stays empty.
TEST_F(ScriptStateTest, SiteIgnoresLetterCaseAndSetsTheParametersWhileDisconnected) {
    AddRow("Work", "work.example", "me", 2121, SITE_KIND_SITE);
    sessionState.localDir = "/home/me";
    EXPECT_EQ(RunScriptCommand("SITE nothing like it").rc, 5);
    EXPECT_EQ(RunScriptCommand("SITE wORK").rc, 0);
    EXPECT_EQ(SessionRemote().siteName, "work.example");
    EXPECT_EQ(sessionState.lastSiteListName, "Work");
    EXPECT_EQ(SessionRemote().remoteDir, "/pub");
    EXPECT_EQ(sessionState.localDir, "/home/me");  // the site has none
    EXPECT_EQ(scriptLogin.userName, "me");
    EXPECT_EQ(scriptLogin.password, "stored-secret");
    EXPECT_EQ(SessionRemote().currentPort, 2121);
    EXPECT_FALSE(pendingSite.SiteName);

    // While connected the site waits for CONNECT; the parameters stay.
    ftpConnection.connected = true;
    SessionRemote().siteName = "current.example";
    EXPECT_EQ(RunScriptCommand("SITE work").rc, 0);
    ftpConnection.connected = false;
    EXPECT_EQ(SessionRemote().siteName, "current.example");
    // The whole row waits in pendingSite, so the next CONNECT can use it.
    EXPECT_EQ(pendingSite.SiteName, "Work");
}

// ScriptConnectSite builds a site from the script parameters. The host serves as both name and
// address, and the argument is the port used when none is set. With no user name the site is
// anonymous; once one is set, login and password are carried and anonymity is off. ADT, SaveRemDir
// and VMSDIR stay off in both builds here.
TEST_F(ScriptStateTest, ConnectSiteIsBuiltFromTheParameters) {
    SetScriptHost("ftp.example");
    SessionRemote().remoteDir = "/pub";
    const SiteNode anonymous = ScriptConnectSite(21);
    EXPECT_EQ(anonymous.SiteName, "ftp.example");
    EXPECT_EQ(anonymous.SiteAddress, "ftp.example");
    EXPECT_EQ(anonymous.RemoteDir, "/pub");
    EXPECT_EQ(anonymous.Port, 21);
    EXPECT_TRUE(anonymous.Anonymous);
    EXPECT_FALSE(anonymous.ADT);
    EXPECT_FALSE(anonymous.SaveRemDir);
    EXPECT_EQ(anonymous.VMSDIR, 0);

    SessionRemote().currentPort = 2121;
    SetScriptUserName("me");
    SetScriptPassword("pw");
    const SiteNode named = ScriptConnectSite(21);
    EXPECT_EQ(named.Port, 2121);
    EXPECT_EQ(named.LoginName, "me");
    EXPECT_EQ(named.Password, "pw");
    EXPECT_FALSE(named.Anonymous);
}

// Only 0 to 3 change the encryption. 9, none and -1 leave the previous choice while the command
// still returns rc 0. Each step also checks that ScriptConnectSite carries the current value.
TEST_F(ScriptStateTest, SetAttrEncryptionTakesZeroToThreeAndIgnoresTheRest) {
    struct Step {
        const char* value;
        uint8_t after;
    };
    const Step steps[] = {
        {"2", ENCRYPTION_IMPLICIT}, {"9", ENCRYPTION_IMPLICIT}, {"none", ENCRYPTION_IMPLICIT},
        {"3", ENCRYPTION_OFF},      {"1", ENCRYPTION_REQUIRED}, {"-1", ENCRYPTION_REQUIRED},
        {"0", ENCRYPTION_WHEN_OFFERED},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        EXPECT_EQ(RunScriptCommand(std::string("SETATTR ENCRYPTION=") + step.value).rc, 0);
        EXPECT_EQ(scriptLogin.encryption, step.after);
        EXPECT_EQ(ScriptConnectSite(21).Encryption, step.after);
    }
    // Together with the keywords before it, as a script of the old table
    // would have them.
    EXPECT_EQ(RunScriptCommand("SETATTR HOST=h PORT=2121 ENCRYPTION=1 QUIET=FALSE").rc, 0);
    EXPECT_EQ(scriptLogin.encryption, ENCRYPTION_REQUIRED);
    EXPECT_EQ(SessionRemote().currentPort, 2121);
}

// Without a port set, implicit TLS goes to its own port; one that is set
// (PORT, SITE, the open session's) stays whatever the encryption.
TEST_F(ScriptStateTest, ConnectSiteCarriesTheEncryptionAndItsDefaultPort) {
    struct Case {
        uint8_t encryption;
        int port;
        int expected;
    };
    const Case cases[] = {
        {ENCRYPTION_WHEN_OFFERED, 0, 2100}, {ENCRYPTION_REQUIRED, 0, 2100}, {ENCRYPTION_IMPLICIT, 0, 990},
        {ENCRYPTION_OFF, 0, 2100},          {ENCRYPTION_IMPLICIT, 21, 21},  {ENCRYPTION_IMPLICIT, 2990, 2990},
        {ENCRYPTION_REQUIRED, 2121, 2121},
    };
    SetScriptHost("ftp.example");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.encryption) + " " + std::to_string(c.port));
        scriptLogin.encryption = c.encryption;
        SessionRemote().currentPort = c.port;
        // The default passed is 2100, which differs from both 21 and 990, so the result shows
        // which port was taken: 990 for implicit TLS with no port set, otherwise the default or
        // the set port. No site was chosen, so no fingerprint is carried.
        const SiteNode site = ScriptConnectSite(2100);
        EXPECT_EQ(site.Encryption, c.encryption);
        EXPECT_EQ(site.Port, c.expected);
        EXPECT_FALSE(site.TrustedCertificate);
    }
}

// SITE brings the row's encryption and certificate fingerprint into the script parameters. A later
// SETATTR ENCRYPTION changes only the encryption. The fingerprint lasts until another row is
// chosen or SETATTR HOST names a new host.
TEST_F(ScriptStateTest, SiteGivesTheConnectItsEncryptionAndTrustedCertificateUntilANewHost) {
    AddRow("Secure", "secure.example", nullptr, 0, SITE_KIND_SITE);
    siteList.rows.back().node->Encryption = ENCRYPTION_IMPLICIT;
    siteList.rows.back().node->TrustedCertificate = "AB:CD:EF";
    AddRow("Plain", "plain.example", nullptr, 21, SITE_KIND_SITE);
    siteList.rows.back().node->Encryption = ENCRYPTION_OFF;

    ASSERT_EQ(RunScriptCommand("SITE secure").rc, 0);
    SiteNode site = ScriptConnectSite(21);
    EXPECT_EQ(site.SiteAddress, "secure.example");
    EXPECT_EQ(site.Encryption, ENCRYPTION_IMPLICIT);
    EXPECT_EQ(site.Port, 990);  // the entry names no port
    EXPECT_EQ(site.TrustedCertificate, "AB:CD:EF");

    // The script may still choose otherwise.
    ASSERT_EQ(RunScriptCommand("SETATTR ENCRYPTION=1").rc, 0);
    EXPECT_EQ(ScriptConnectSite(21).Encryption, ENCRYPTION_REQUIRED);
    EXPECT_EQ(ScriptConnectSite(21).TrustedCertificate, "AB:CD:EF");

    // Another site brings its own, without a fingerprint.
    ASSERT_EQ(RunScriptCommand("SITE plain").rc, 0);
    site = ScriptConnectSite(21);
    EXPECT_EQ(site.Encryption, ENCRYPTION_OFF);
    // Choosing the plain row replaces both values, and since it has no fingerprint the old one is
    // dropped.
    EXPECT_FALSE(site.TrustedCertificate);

    // A new host keeps the encryption but not the entry's fingerprint.
    ASSERT_EQ(RunScriptCommand("SITE secure").rc, 0);
    ASSERT_EQ(RunScriptCommand("SETATTR HOST=elsewhere.example").rc, 0);
    site = ScriptConnectSite(21);
    EXPECT_EQ(site.SiteAddress, "elsewhere.example");
    EXPECT_EQ(site.Encryption, ENCRYPTION_IMPLICIT);
    EXPECT_FALSE(site.TrustedCertificate);

    // While connected, SITE keeps the whole entry for the next CONNECT.
    ftpConnection.connected = true;
    ASSERT_EQ(RunScriptCommand("SITE secure").rc, 0);
    ftpConnection.connected = false;
    EXPECT_EQ(pendingSite.Encryption, ENCRYPTION_IMPLICIT);
    EXPECT_EQ(pendingSite.TrustedCertificate, "AB:CD:EF");
}

// ENCRYPTION reads TLS only when connected with a protected control connection. A protected flag
// without a connection still shows none.
TEST_F(ScriptStateTest, GetAttrSaysTlsOnlyForAConnectedSessionWithAProtectedControlConnection) {
    struct Case {
        bool connected;
        bool control;
        const char* shown;
    };
    const Case cases[] = {{false, false, "none"}, {true, false, "none"}, {true, true, "TLS"}, {false, true, "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.connected) + " " + std::to_string(c.control));
        ftpConnection.connected = c.connected;
        ftpConnection.tls.control = c.control;
        // S.CONNECTED would ask a server there is none of; only ENCRYPTION counts here.
        const ScriptAnswer got = RunScriptCommand("GETATTR s");
        ftpConnection.connected = false;
        EXPECT_EQ(Var(got, "S.ENCRYPTION"), c.shown);
    }
}

// LCD keeps only the first 100 characters, fewer than the 255 that SETATTR LOCALDIR keeps. The
// quoted a*Nb, read as holding a line break, is refused with rc 5 and the local dir is unchanged.
TEST_F(ScriptStateTest, LcdKeepsAHundredCharactersAndRefusesLineBreaks) {
    EXPECT_EQ(RunScriptCommand("LCD " + std::string(150, 'd')).rc, 0);
    EXPECT_EQ(sessionState.localDir, std::string(100, 'd'));
    EXPECT_EQ(RunScriptCommand("LCD \"a*Nb\"").rc, 5);
    EXPECT_EQ(sessionState.localDir, std::string(100, 'd'));
}

// LCD PARENT drops the last path part and ignores DIR. After a device name it stops at the colon
// (Work:a gives Work:), and a path already at the top, / or RAM:, stays as it is.
TEST_F(ScriptStateTest, LcdParentGoesUpOneDrawerAndStopsAtTheTop) {
    struct Case {
        const char* from;
        const char* to;
    };
    const Case cases[] = {{"/home/me/Downloads", "/home/me"}, {"/home", "/"},       {"/", "/"},
                          {"Work:a/b", "Work:a"},             {"Work:a", "Work:"}, {"RAM:", "RAM:"}};
    for (const Case& c : cases) {
        sessionState.localDir = c.from;
        EXPECT_EQ(RunScriptCommand("LCD PARENT DIR=/elsewhere").rc, 0) << c.from;
        EXPECT_EQ(sessionState.localDir, c.to) << c.from;
    }
}

// Each of these needs a server, so without a connection it fails with rc 5 and neither RC2 nor an
// error message. DISCONNECT with nothing open still succeeds with rc 0.
TEST_F(ScriptStateTest, CommandsThatNeedTheServerFailWithoutOne) {
    for (const char* line : {"CD pub", "CD PARENT", "DELETE a", "DELETE", "FTPCOMMAND NOOP", "CONNECT",
                             "CONNECT NOSCAN"}) {
        const ScriptAnswer answer = RunScriptCommand(line);
        EXPECT_EQ(answer.rc, 5) << line;
        EXPECT_FALSE(answer.rc2) << line;
        EXPECT_FALSE(answer.error) << line;
    }
    EXPECT_EQ(RunScriptCommand("DISCONNECT").rc, 0);
}

// Every position is checked, so a CR in the middle or an LF at the end both count, while tabs and
// blanks do not.
TEST(ScriptLineBreaks, AreFoundAnywhereInAnArgument) {
    EXPECT_TRUE(HoldsLineBreak("a\rb"));
    EXPECT_TRUE(HoldsLineBreak("ab\n"));
    EXPECT_FALSE(HoldsLineBreak("a b\t"));
}

}  // namespace
}  // namespace vorlix
