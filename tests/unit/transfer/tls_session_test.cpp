// FTP over TLS as a site connects (ConnectSite with its Encryption and
// trusted certificate) and then lists, downloads and uploads: against a
// private vsftpd that insists on TLS and on data connections that resume
// the control connection's session (explicit and implicit TLS), and against
// the recording server, which shows what was sent before the login:
// nothing of it unless the certificate is trusted or the site allows plain
// FTP.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "ReadFile.h"
#include "ServerProcess.h"
#include "TempDirectory.h"
#include "TlsTestServer.h"
#include "ftp/ControlConnection.h"
#include "ftp/EngineHooks.h"
#include "ftp/OpenSession.h"
#include "ftp/StartListing.h"
#include "ftp/TlsPeer.h"
#include "ftp/Transfer.h"
#include "ftp/TransferType.h"
#include "ftp/UserAbort.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "settings/SiteNode.h"

namespace vorlix {
namespace {

// Reads a file line by line. A file that cannot be opened gives an empty vector, because getline
// fails at once.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool AnyStartsWith(const std::vector<std::string>& lines, std::string_view prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
}

bool Contains(const std::vector<std::string>& lines, std::string_view text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
}

// An empty `trusted` leaves TrustedCertificate unset, so the site starts with no stored
// fingerprint.
SiteNode Site(const std::string& host, int port, uint8_t encryption, const std::string& trusted = {}) {
    SiteNode site;
    site.SiteAddress = host;
    site.Port = port;
    site.Encryption = encryption;
    if (!trusted.empty()) site.TrustedCertificate = trusted;
    return site;
}

// The whole of a listing's data, read the way the listing reader does.
std::string ReadListing(ControlConnection& c) {
    // Bytes are read one at a time until ReadByte returns a negative value. A listing that cannot
    // start gives a marker text that no search for "file" will match.
    Socket* data = StartListing(c, true);
    if (data == nullptr) return "(no listing)";
    std::string text;
    for (int ch; (ch = data->ReadByte()) >= 0;) text.push_back(static_cast<char>(ch));
    // A close whose reply is not Complete is marked in the text, so the failure shows in the
    // expectation that reads it.
    if (c.CloseDataAndReply() != ReplyClass::Complete) text += "(no 226)";
    return text;
}

// The trust requester's stand-in: the answer to give, and what it was asked.
struct TrustQuestion {
    TrustAnswer answer = TrustAnswer::Cancel;
    int asked = 0;
    std::string fingerprint, host, why;
};
// Answer is handed to the engine as a plain function pointer, so what it was asked and what it
// answers are kept in this global, which SetUp and each case reset.
TrustQuestion trustQuestion;

// Counts every question and records the last one, then gives back the answer the case set.
TrustAnswer Answer(const TlsPeer& peer, std::string_view host, std::string_view why) {
    ++trustQuestion.asked;
    trustQuestion.fingerprint = peer.fingerprint;
    trustQuestion.host = host;
    trustQuestion.why = why;
    return trustQuestion.answer;
}

class TlsSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The long reply timeout allows for slow server processes. TearDown restores
        // kReplyTimeoutMs.
        SetReplyTimeoutMs(20000);
        // With no SSL_CERT_FILE, the test certificates are not in the trust store unless a case
        // sets it.
        unsetenv("SSL_CERT_FILE");
        trustQuestion = {};
        // Empty hooks mean no trust requester. The previous hooks are kept so that TearDown can
        // put them back.
        previousHooks = SetEngineHooks({});
    }
    void TearDown() override {
        // The connection's sockets are closed before the server process is stopped.
        connection.Reset();
        server.reset();
        SetEngineHooks(previousHooks);
        SetReplyTimeoutMs(kReplyTimeoutMs);
        ClearUserAbort();
        unsetenv("SSL_CERT_FILE");
    }

    // A certificate for the server, its key beside it in `name`.pem (the
    // form the recording server reads) and the certificate alone in
    // `name`.crt; returns its fingerprint.
    std::string MakeCertificate(const std::string& name, const test::CertificateSpec& spec) {
        // MakeSelfSigned writes the certificate to the .crt file. Any failure returns an empty
        // fingerprint, which callers assert against.
        test::TestCertificate made = test::MakeSelfSigned(spec, temp / (name + ".crt"));
        if (!made.key || !made.certificate) return {};
        // The .pem starts as a copy of the .crt, and the key is written into it after.
        std::ofstream(temp / (name + ".pem")) << test::ReadFileOrEmpty(temp / (name + ".crt"));
        if (!test::WritePrivateKey(made.key.get(), temp / (name + ".pem"), true)) return {};
        // The key also goes alone into the .key file, which the vsftpd configuration names.
        if (!test::WritePrivateKey(made.key.get(), temp / (name + ".key"))) return {};
        return test::Sha256OfDer(made.certificate.get());
    }

    // The recording server with TLS offered (and required) on `host`.
    void StartRecording(const std::string& certificate, const std::string& host = "127.0.0.1",
                        std::vector<std::string> options = {}) {
        // The same random bytes are served at root/file on every start.
        temp.Write("root/file", file);
        if (!certificate.empty()) {
            // With no certificate, the recording server runs without TLS, as ServerWithoutTls
            // needs.
            options.insert(options.end(), {"--tls", temp / (certificate + ".pem"), "--tls-required"});
        }
        options.insert(options.end(), {"--host", host});
        server.reset(test::RecordingServer(temp / "root", temp / "log", options));
        // A port of 0 means the server did not start.
        ASSERT_NE(server->Port(), 0);
    }

    SiteNode RecordingSite(const std::string& host, uint8_t encryption, const std::string& trusted = {}) {
        SiteNode site = Site(host, server->Port(), encryption, trusted);
        // With a login name and password set, the server's log shows whether USER and PASS went
        // out.
        site.LoginName = "u";
        site.Password = "p";
        return site;
    }

    void StartVsftpd(const std::vector<std::string>& extra = {}) {
        temp.Write("root/file", file);
        // Anonymous logins and data have to use TLS, and require_ssl_reuse makes vsftpd refuse any
        // data connection that does not resume the control connection's session.
        std::vector<std::string> config = {
            "ssl_enable=YES",
            "allow_anon_ssl=YES",
            "force_anon_logins_ssl=YES",
            "force_anon_data_ssl=YES",
            "require_ssl_reuse=YES",
            "rsa_cert_file=" + (temp / "server.crt"),
            "rsa_private_key_file=" + (temp / "server.key"),
        };
        config.insert(config.end(), extra.begin(), extra.end());
        server.reset(test::VsftpdServer(temp.path(), temp / "root", config));
        // The test is skipped, not failed, where vsftpd cannot be started.
        if (server->Port() == 0) GTEST_SKIP() << "vsftpd cannot run here (its reason is on standard error)";
    }

    // Downloads "file" whole and then its second half onto its first
    // (REST), and checks both against the server's file.
    void DownloadWholeAndResumed() {
        // Binary type keeps the received bytes comparable one for one with the server's file.
        ASSERT_EQ(SetTransferType(connection, TRANSFER_BINARY), ReplyClass::Complete);
        const std::string whole = temp / "whole";
        EXPECT_EQ(ReceiveFile(connection, "RETR", whole.c_str(), "file", 0, 0), TransferResult::Done)
            << connection.replyText;
        EXPECT_TRUE(test::ReadFileOrEmpty(whole) == file) << "the download differs from the file";

        // The file has (2 << 20) + 1237 = 2098389 bytes, so half is 1049194. The local part holds
        // that many, and the RETR resumes at that offset to complete it.
        const size_t half = file.size() / 2;
        const std::string part = temp.Write("part", file.substr(0, half));
        EXPECT_EQ(ReceiveFile(connection, "RETR", part.c_str(), "file", static_cast<int64_t>(half), 0),
                  TransferResult::Done)
            << connection.replyText;
        EXPECT_TRUE(test::ReadFileOrEmpty(part) == file) << "the resumed download differs from the file";
    }

    // The size is (2 << 20) + 1237 = 2098389 bytes of noise.
    const std::string file = test::NoiseBytes((2 << 20) + 1237);
    test::TempDir temp;
    std::unique_ptr<test::ServerProcess> server;
    ControlConnection connection;
    EngineHooks previousHooks;
};

TEST_F(TlsSessionTest, ExplicitTlsListsDownloadsResumesAndUploadsBothWaysWithVsftpd) {
    const std::string fingerprint = MakeCertificate("server", {.subjectAltName = "IP:127.0.0.1"});
    ASSERT_FALSE(fingerprint.empty());
    ASSERT_NO_FATAL_FAILURE(StartVsftpd());
    const std::string upload = temp.Write("upload", test::NoiseBytes((1 << 20) + 77));
    // Each data mode gets a connect of its own on the same ControlConnection, which is ended at
    // the end of the round.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        test::CapturedLog log;
        // The certificate's fingerprint is stored with the site, so the log says it was trusted by
        // that fingerprint.
        SiteNode site = Site("127.0.0.1", server->Port(), ENCRYPTION_REQUIRED, fingerprint);
        site.DataMode = passive ? DATA_MODE_PASSIVE : DATA_MODE_ACTIVE;
        ASSERT_EQ(ConnectSite(connection, site), ConnectResult::Ok) << connection.ConnectFailureReason();
        EXPECT_TRUE(connection.tls.control);
        EXPECT_TRUE(connection.tls.data);
        EXPECT_EQ(connection.tls.peer.fingerprint, fingerprint);
        EXPECT_TRUE(Contains(log.Lines(), "trusted by its fingerprint")) << "no TLS line in the log";

        EXPECT_NE(ReadListing(connection).find("file"), std::string::npos);
        ASSERT_NO_FATAL_FAILURE(DownloadWholeAndResumed());
        // A different remote name for each mode makes each comparison read this round's upload.
        const std::string remote = std::string("incoming/up-") + (passive ? "p" : "a");
        EXPECT_EQ(SendFile(connection, "STOR", upload.c_str(), remote.c_str(), 0), TransferResult::Done)
            << connection.replyText;
        EXPECT_TRUE(test::ReadFileOrEmpty(temp / ("root/" + remote)) == test::ReadFileOrEmpty(upload)) << "the upload differs";
        // After the transfers, connection.passive still matches the mode the site asked for.
        EXPECT_EQ(connection.passive, passive) << "the data connections were made the other way";
        connection.End();
    }
}

TEST_F(TlsSessionTest, ImplicitTlsFromTheFirstByteWithVsftpd) {
    const std::string fingerprint = MakeCertificate("server", {.subjectAltName = "IP:127.0.0.1"});
    // implicit_ssl makes vsftpd speak TLS from the first byte, which the site matches with
    // ENCRYPTION_IMPLICIT.
    ASSERT_NO_FATAL_FAILURE(StartVsftpd({"implicit_ssl=YES"}));
    SiteNode site = Site("127.0.0.1", server->Port(), ENCRYPTION_IMPLICIT, fingerprint);
    site.DataMode = DATA_MODE_PASSIVE;
    ASSERT_EQ(ConnectSite(connection, site), ConnectResult::Ok) << connection.ConnectFailureReason();
    EXPECT_TRUE(connection.tls.control && connection.tls.data);
    ASSERT_NO_FATAL_FAILURE(DownloadWholeAndResumed());
}

TEST_F(TlsSessionTest, OverIpv6BothWays) {
    // The subjectAltName names the IPv6 loopback address that the site connects to.
    const std::string fingerprint = MakeCertificate("server", {.subjectAltName = "IP:::1"});
    ASSERT_NO_FATAL_FAILURE(StartRecording("server", "::1"));
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        // Because the server offers TLS, ENCRYPTION_WHEN_OFFERED still encrypts both the control
        // and the data connections.
        SiteNode site = RecordingSite("::1", ENCRYPTION_WHEN_OFFERED, fingerprint);
        site.DataMode = passive ? DATA_MODE_PASSIVE : DATA_MODE_ACTIVE;
        ASSERT_EQ(ConnectSite(connection, site), ConnectResult::Ok) << connection.ConnectFailureReason();
        EXPECT_TRUE(connection.tls.control && connection.tls.data);
        ASSERT_NO_FATAL_FAILURE(DownloadWholeAndResumed());
        connection.End();
    }
}

// What the certificate check does, and what the server received: never the
// login unless the certificate was accepted.
TEST_F(TlsSessionTest, CertificatesThatAreNotTrustedGetNoLogin) {
    const std::string good = MakeCertificate("good", {.subjectAltName = "IP:127.0.0.1"});
    const std::string other = MakeCertificate("other", {.subjectAltName = "IP:127.0.0.1"});
    const std::string expired =
        MakeCertificate("expired", {.subjectAltName = "IP:127.0.0.1", .validFromSeconds = -7200, .validToSeconds = -3600});
    const std::string misnamed = MakeCertificate("misnamed", {.subjectAltName = "DNS:ftp.example.org"});
    ASSERT_FALSE(good.empty() || other.empty() || expired.empty() || misnamed.empty());

    struct Case {
        const char* name;
        std::string certificate;  // the server's
        bool caTrusted;           // the certificate is in the trust store (SSL_CERT_FILE)
        std::string trusted;      // the site's TrustedCertificate
        bool requester;           // a requester is there to ask
        TrustAnswer answer;
        bool connects, asked, stored;
        const char* logged;  // in the log when the connect ends
    };
    // The stored fingerprint in lower case checks that the comparison ignores letter case.
    std::string lowerGood = good;
    std::transform(lowerGood.begin(), lowerGood.end(), lowerGood.begin(), [](unsigned char c) { return std::tolower(c); });
    // A stored fingerprint that differs from the server's outranks the trust store: in "changed
    // though verified", the store accepts other.crt, yet the requester is asked, and the cancel
    // refuses the connection. Expired and misnamed certificates are refused even when they are in
    // the store, and no question is asked.
    const std::vector<Case> cases = {
        {"verified by the trust store", "good", true, "", false, TrustAnswer::Cancel, true, false, false, "was verified"},
        {"trusted fingerprint, any letter case", "good", false, lowerGood, false, TrustAnswer::Cancel, true, false,
         false, "trusted by its fingerprint"},
        {"unknown, quiet", "good", false, "", false, TrustAnswer::Cancel, false, false, false, good.c_str()},
        {"unknown, cancelled", "good", false, "", true, TrustAnswer::Cancel, false, true, false, good.c_str()},
        {"unknown, once", "good", false, "", true, TrustAnswer::Once, true, true, false, "for this connection"},
        {"unknown, always", "good", false, "", true, TrustAnswer::Always, true, true, true, "trusted by its fingerprint"},
        {"changed, quiet", "other", false, good, false, TrustAnswer::Cancel, false, false, false, "not the one trusted"},
        {"changed though verified", "other", true, good, true, TrustAnswer::Cancel, false, true, false, other.c_str()},
        {"expired, quiet", "expired", true, "", false, TrustAnswer::Cancel, false, false, false, "expired"},
        {"name mismatch, quiet", "misnamed", true, "", false, TrustAnswer::Cancel, false, false, false, "mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts its own recording server with that case's certificate, and the server
        // is stopped again before its log is read.
        ASSERT_NO_FATAL_FAILURE(StartRecording(c.certificate));
        if (c.caTrusted)
            setenv("SSL_CERT_FILE", (temp / (c.certificate + ".crt")).c_str(), 1);
        else
            unsetenv("SSL_CERT_FILE");
        // A null askTrust stands for the case with no requester to ask.
        SetEngineHooks({.askTrust = c.requester ? &Answer : nullptr});
        trustQuestion = {};
        trustQuestion.answer = c.answer;
        test::CapturedLog log;
        // A connection of its own: the trust store is read when its first
        // handshake begins.
        ControlConnection fresh;
        SiteNode site = RecordingSite("127.0.0.1", ENCRYPTION_REQUIRED, c.trusted);
        const ConnectResult result = ConnectSite(fresh, site);
        EXPECT_EQ(result == ConnectResult::Ok, c.connects) << fresh.ConnectFailureReason();
        EXPECT_EQ(trustQuestion.asked, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(trustQuestion.host, "127.0.0.1");
            EXPECT_FALSE(trustQuestion.why.empty());
        }
        EXPECT_EQ(fresh.tls.trustStored, c.stored);
        // "Trust always" keeps the server's fingerprint; nothing else changes it.
        EXPECT_EQ(site.TrustedCertificate.value_or(""), c.stored ? good : c.trusted);
        EXPECT_TRUE(Contains(log.Lines(), c.logged)) << "the log does not say " << c.logged;
        if (!c.connects) {
            // Every refusal gives the same catalog message as the reason.
            EXPECT_EQ(fresh.ConnectFailureReason(), GetString(MSG_TLS_CERT_REFUSED));
        }
        fresh.End();
        server.reset();

        const std::vector<std::string> received = Lines(temp / "log");
        // AUTH TLS goes out in every case, whether or not the certificate is then accepted.
        EXPECT_TRUE(AnyStartsWith(received, "AUTH TLS"));
        EXPECT_EQ(AnyStartsWith(received, "USER"), c.connects) << "USER went out";
        EXPECT_EQ(AnyStartsWith(received, "PASS"), c.connects) << "PASS went out";
        // The log is removed so that the next case's server writes only that case's lines.
        std::remove((temp / "log").c_str());
    }
}

TEST_F(TlsSessionTest, ServerWithoutTls) {
    ASSERT_NO_FATAL_FAILURE(StartRecording(""));
    struct Case {
        uint8_t encryption;
        bool connects;
        bool authSent;
        const char* logged;
    };
    // REQUIRED sends AUTH TLS, is refused and never logs in. WHEN_OFFERED sends AUTH TLS and then
    // logs in in plain text. OFF never sends AUTH TLS.
    for (const Case& c : {Case{ENCRYPTION_REQUIRED, false, true, "the login was not sent"},
                          Case{ENCRYPTION_WHEN_OFFERED, true, true, "logging in without encryption"},
                          Case{ENCRYPTION_OFF, true, false, nullptr}}) {
        SCOPED_TRACE(static_cast<int>(c.encryption));
        // The server keeps its log open: this connect's lines follow the last one's.
        const size_t before = Lines(temp / "log").size();
        test::CapturedLog log;
        SiteNode site = RecordingSite("127.0.0.1", c.encryption);
        EXPECT_EQ(ConnectSite(connection, site) == ConnectResult::Ok, c.connects);
        EXPECT_FALSE(connection.tls.control);
        if (c.logged != nullptr) {
            EXPECT_TRUE(Contains(log.Lines(), c.logged));
        }
        if (c.connects) {
            EXPECT_FALSE(connection.tls.data);
            EXPECT_NE(ReadListing(connection).find("file"), std::string::npos) << "plain data connections fail";
        }
        connection.End();
        // The server has read everything once QUIT was answered.
        std::vector<std::string> received = Lines(temp / "log");
        // The lines from earlier connects are dropped, leaving only this connect's.
        received.erase(received.begin(), received.begin() + static_cast<ptrdiff_t>(before));
        EXPECT_EQ(AnyStartsWith(received, "AUTH TLS"), c.authSent);
        EXPECT_EQ(AnyStartsWith(received, "USER"), c.connects);
        // PBSZ and PROT never go out when no TLS was negotiated.
        EXPECT_FALSE(AnyStartsWith(received, "PBSZ") || AnyStartsWith(received, "PROT"));
    }
}

// "Abort transfer" during a download over TLS: ABOR goes in the TLS stream
// (no urgent byte outside it), the replies are read and the connection
// stays in step for the next command.
TEST_F(TlsSessionTest, AbortedDownloadLeavesTheConnectionInStep) {
    const std::string fingerprint = MakeCertificate("server", {.subjectAltName = "IP:127.0.0.1"});
    // --stall makes the server stop sending the file's data.
    ASSERT_NO_FATAL_FAILURE(StartRecording("server", "127.0.0.1", {"--stall"}));
    SiteNode site = RecordingSite("127.0.0.1", ENCRYPTION_REQUIRED, fingerprint);
    site.DataMode = DATA_MODE_PASSIVE;
    ASSERT_EQ(ConnectSite(connection, site), ConnectResult::Ok) << connection.ConnectFailureReason();
    ASSERT_EQ(SetTransferType(connection, TRANSFER_BINARY), ReplyClass::Complete);
    // The stalled data runs into the time limit, which aborts as the user does.
    SetReplyTimeoutMs(1500);
    const std::string local = temp / "stalled";
    EXPECT_EQ(ReceiveFile(connection, "RETR", local.c_str(), "file", 0, 0), TransferResult::Aborted);
    // The long timeout is back before NOOP, so that only the stalled transfer runs into the short
    // one.
    SetReplyTimeoutMs(20000);
    EXPECT_TRUE(connection.controlSocket.IsOpen()) << "the abort lost the connection";
    // NOOP answered with 200 shows that the abort's replies were all read, so none of them is
    // taken as NOOP's answer.
    EXPECT_EQ(connection.Command("NOOP"), ReplyClass::Complete) << connection.replyText;
    EXPECT_EQ(connection.replyCode, 200);
    connection.End();
    const std::vector<std::string> received = Lines(temp / "log");
    // The recording server logged ABOR as a command it received.
    EXPECT_TRUE(AnyStartsWith(received, "ABOR"));
}

}  // namespace
}  // namespace vorlix
