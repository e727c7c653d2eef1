// The engine's TLS layer against a small OpenSSL server on loopback: the
// handshake and what it reports of the server, bytes through the socket in
// both directions, session resumption for data connections, the two ways a
// connection can end, and the waits of the handshake.
#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "LoopbackAddresses.h"
#include "ReadFile.h"
#include "SinkDownload.h"
#include "TempDirectory.h"
#include "TlsTestServer.h"
#include "ftp/EngineHooks.h"
#include "ftp/Socket.h"
#include "ftp/SocketSend.h"
#include "ftp/TlsContext.h"
#include "ftp/TlsHandshake.h"
#include "ftp/UserAbort.h"
#include "platform/BreakSignals.h"
#include "platform/Wait.h"

namespace vorlix {
namespace {

using test::CertificateSpec;
using test::TlsTestServer;

// Server side: writes all of `bytes`.
void ServerWrites(SSL* ssl, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        size_t n = 0;
        if (SSL_write_ex(ssl, bytes.data() + written, bytes.size() - written, &n) != 1) return;
        written += n;
    }
}

// Server side: reads up to and including the first "\r\n".
std::string ServerReadsLine(SSL* ssl) {
    std::string line;
    char c;
    size_t n = 0;
    while (line.find("\r\n") == std::string::npos && SSL_read_ex(ssl, &c, 1, &n) == 1) line.push_back(c);
    return line;
}

// Server side: true when the client's next record is its close_notify.
bool ServerSeesCloseNotify(SSL* ssl) {
    char c;
    size_t n = 0;
    const int result = SSL_read_ex(ssl, &c, 1, &n);
    return result != 1 && SSL_get_error(ssl, result) == SSL_ERROR_ZERO_RETURN;
}

std::string ReadLine(Socket& socket) {
    std::string line;
    for (int c; line.find("\r\n") == std::string::npos && (c = socket.ReadByte()) >= 0;)
        line.push_back(static_cast<char>(c));
    return line;
}

class TlsTest : public ::testing::Test {
protected:
    void SetUp() override { SetReplyTimeoutMs(20000); }
    void TearDown() override {
        SetReplyTimeoutMs(kReplyTimeoutMs);
        ClearUserAbort();
    }

    // A certificate for `san`, trusted by the context when `trusted`.
    // Each with a name of its own: a trust store finds a certificate's
    // issuer by name.
    test::TestCertificate Certificate(CertificateSpec spec, bool trusted) {
        const std::string n = std::to_string(++made);
        spec.commonName = "vorlix test " + n;
        const std::string pem = dir / ("cert" + n + ".pem");
        test::TestCertificate certificate = test::MakeSelfSigned(spec, pem);
        if (trusted) {
            EXPECT_TRUE(context.AddTrustedCaFile(pem)) << context.Error();
        }
        return certificate;
    }

    test::TempDir dir;
    int made = 0;
    TlsContext context;
};

TEST_F(TlsTest, HandshakeReportsTheServerAndBytesPassUnchangedBothWays) {
    std::string payload;
    for (int i = 0; i < (3 << 20) + 4099; ++i) payload.push_back(static_cast<char>(i * 13 % 253));

    const struct {
        const char* address;
        int version;
        const char* protocol;
    } cases[] = {
        {"127.0.0.1", TLS1_3_VERSION, "TLSv1.3"},
        {"::1", TLS1_2_VERSION, "TLSv1.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        ASSERT_TRUE(context.Valid()) << context.Error();
        const test::TestCertificate certificate =
            Certificate({.subjectAltName = std::string("IP:") + c.address}, true);
        std::string command;
        bool closeNotifyFromClient = false;
        TlsTestServer server(certificate, c.address, c.version, {[&](SSL* ssl, int) {
                                 command = ServerReadsLine(ssl);
                                 ServerWrites(ssl, "150 here it comes\r\n" + payload);
                                 SSL_shutdown(ssl);
                                 closeNotifyFromClient = ServerSeesCloseNotify(ssl);
                             }});
        const int fd = test::ConnectTo(c.address, server.Port());
        if (fd < 0 && std::string(c.address) == "::1") GTEST_SKIP() << "no IPv6 loopback here";
        ASSERT_GE(fd, 0);
        Socket socket(fd);

        const TlsHandshakeResult result = StartTls(socket, context, c.address);
        ASSERT_EQ(result.status, TlsHandshakeStatus::Done) << result.error;
        ASSERT_NE(result.layer, nullptr);
        EXPECT_FALSE(socket.CanMoveBytesInKernel());
        const TlsPeer& peer = result.peer;
        EXPECT_TRUE(peer.verified) << peer.verifyError;
        EXPECT_EQ(peer.verifyResult, X509_V_OK);
        EXPECT_EQ(peer.fingerprint, test::Sha256OfDer(certificate.certificate.get()));
        EXPECT_EQ(peer.subject, "CN = vorlix test " + std::to_string(made));
        EXPECT_EQ(peer.issuer, peer.subject);
        const std::regex date(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC)");
        EXPECT_TRUE(std::regex_match(peer.notBefore, date)) << peer.notBefore;
        EXPECT_TRUE(std::regex_match(peer.notAfter, date)) << peer.notAfter;
        EXPECT_LT(peer.notBefore, peer.notAfter);
        EXPECT_EQ(peer.protocol, c.protocol);
        EXPECT_FALSE(peer.cipher.empty());
        EXPECT_FALSE(peer.resumed);

        ASSERT_TRUE(SendAll(socket, "RETR file\r\n"));
        EXPECT_EQ(ReadLine(socket), "150 here it comes\r\n");
        // The rest as a download: copied through the layer, never spliced.
        const std::string path = dir / "download";
        EXPECT_EQ(test::DownloadThroughSink(socket, path), SinkStep::End);
        EXPECT_TRUE(test::ReadFileOrEmpty(path) == payload) << "the download differs from what the server sent";
        EXPECT_TRUE(result.layer->ReceivedCloseNotify());
        EXPECT_FALSE(result.layer->EndedWithoutCloseNotify());
        EXPECT_TRUE(result.layer->Shutdown());

        server.Join();
        EXPECT_EQ(command, "RETR file\r\n");
        EXPECT_TRUE(closeNotifyFromClient);
        ASSERT_EQ(server.accepted().size(), 1u);
        EXPECT_EQ(server.accepted()[0].serverName, "") << "no SNI for an IP address";
    }
}

// Whether the certificate is trusted for the host asked for. The handshake
// succeeds every time: the verdict is the caller's to act on.
TEST_F(TlsTest, VerificationChecksTrustNameAndDates) {
    const struct {
        const char* name;
        CertificateSpec spec;
        bool trusted;
        const char* host;
        long verifyResult;
    } cases[] = {
        {"unknown self-signed", {.subjectAltName = "IP:127.0.0.1"}, false, "127.0.0.1",
         X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT},
        {"trusted", {.subjectAltName = "IP:127.0.0.1"}, true, "127.0.0.1", X509_V_OK},
        {"trusted, by name", {.subjectAltName = "DNS:localhost"}, true, "localhost", X509_V_OK},
        {"another name", {.subjectAltName = "DNS:ftp.example.org"}, true, "localhost", X509_V_ERR_HOSTNAME_MISMATCH},
        {"a name where an address is asked for", {.subjectAltName = "DNS:localhost"}, true, "127.0.0.1",
         X509_V_ERR_IP_ADDRESS_MISMATCH},
        {"another address", {.subjectAltName = "IP:127.0.0.2"}, true, "127.0.0.1", X509_V_ERR_IP_ADDRESS_MISMATCH},
        {"expired", {.subjectAltName = "IP:127.0.0.1", .validFromSeconds = -7200, .validToSeconds = -3600}, true,
         "127.0.0.1", X509_V_ERR_CERT_HAS_EXPIRED},
        {"not yet valid", {.subjectAltName = "IP:127.0.0.1", .validFromSeconds = 3600, .validToSeconds = 7200}, true,
         "127.0.0.1", X509_V_ERR_CERT_NOT_YET_VALID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A context of its own per case: trust added for one case must not
        // carry over to the next.
        TlsContext own;
        const std::string pem = dir / ("case" + std::to_string(++made) + ".pem");
        const test::TestCertificate certificate = test::MakeSelfSigned(c.spec, pem);
        if (c.trusted) {
            ASSERT_TRUE(own.AddTrustedCaFile(pem)) << own.Error();
        }
        TlsTestServer server(certificate, "127.0.0.1", 0, {[](SSL* ssl, int) { ServerWrites(ssl, "220 hi\r\n"); }});
        Socket socket(test::ConnectTo("127.0.0.1", server.Port()));
        ASSERT_TRUE(socket.IsOpen());

        const TlsHandshakeResult result = StartTls(socket, own, c.host);
        ASSERT_EQ(result.status, TlsHandshakeStatus::Done) << result.error;
        EXPECT_EQ(result.peer.verified, c.verifyResult == X509_V_OK);
        EXPECT_EQ(result.peer.verifyResult, c.verifyResult) << result.peer.verifyError;
        EXPECT_FALSE(result.peer.verifyError.empty());
        EXPECT_EQ(result.peer.fingerprint, test::Sha256OfDer(certificate.certificate.get()));
        EXPECT_EQ(ReadLine(socket), "220 hi\r\n");
        server.Join();
        ASSERT_EQ(server.accepted().size(), 1u);
        EXPECT_EQ(server.accepted()[0].serverName, std::string(c.host) == "localhost" ? "localhost" : "");
    }
    EXPECT_FALSE(context.AddTrustedCaFile((dir / "missing.pem")));
    EXPECT_FALSE(context.Error().empty());
}

// A data connection resumes the control connection's session, as servers
// that demand it check. With TLS 1.3 the session arrives only after the
// handshake, with the control connection's first read.
TEST_F(TlsTest, ASecondConnectionResumesTheFirstOnesSession) {
    const struct {
        const char* name;
        int version;
    } cases[] = {{"TLS 1.2", TLS1_2_VERSION}, {"TLS 1.3", TLS1_3_VERSION}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TestCertificate certificate = Certificate({.subjectAltName = "IP:127.0.0.1"}, true);
        std::string dataSeen;
        TlsTestServer server(certificate, "127.0.0.1", c.version,
                             {[](SSL* ssl, int) {
                                  // One connection at a time: the control
                                  // connection ends before the data one.
                                  ServerWrites(ssl, "234 go ahead\r\n");
                                  SSL_shutdown(ssl);
                              },
                              [&](SSL* ssl, int) { dataSeen = ServerReadsLine(ssl); }});
        Socket control(test::ConnectTo("127.0.0.1", server.Port()));
        const TlsHandshakeResult first = StartTls(control, context, "127.0.0.1");
        ASSERT_EQ(first.status, TlsHandshakeStatus::Done) << first.error;
        EXPECT_FALSE(first.peer.resumed);
        EXPECT_EQ(ReadLine(control), "234 go ahead\r\n");
        const TlsSession session = first.layer->Session();
        ASSERT_TRUE(session) << "no session to resume";

        Socket data(test::ConnectTo("127.0.0.1", server.Port()));
        const TlsHandshakeResult second = StartTls(data, context, "127.0.0.1", session);
        ASSERT_EQ(second.status, TlsHandshakeStatus::Done) << second.error;
        EXPECT_TRUE(second.peer.resumed);
        EXPECT_EQ(second.peer.protocol, first.peer.protocol);
        // The resumed connection still tells whose certificate it is.
        EXPECT_TRUE(second.peer.verified);
        EXPECT_EQ(second.peer.fingerprint, first.peer.fingerprint);
        ASSERT_TRUE(SendAll(data, "data\r\n"));
        server.Join();
        EXPECT_EQ(dataSeen, "data\r\n");
        ASSERT_EQ(server.accepted().size(), 2u);
        EXPECT_FALSE(server.accepted()[0].resumed);
        EXPECT_TRUE(server.accepted()[1].resumed);
    }
}

// A server's close_notify is the clean end of the data; a connection that
// just stops may have been cut off, and the caller must be able to tell.
TEST_F(TlsTest, CloseNotifyEndsCleanlyAndAnAbruptCloseIsToldApart) {
    const test::TestCertificate certificate = Certificate({.subjectAltName = "IP:127.0.0.1"}, true);
    for (const bool clean : {true, false}) {
        SCOPED_TRACE(clean ? "close_notify" : "abrupt close");
        TlsTestServer server(certificate, "127.0.0.1", 0, {[&](SSL* ssl, int fd) {
                                 ServerWrites(ssl, "last bytes");
                                 if (clean)
                                     SSL_shutdown(ssl);
                                 else
                                     shutdown(fd, SHUT_RDWR);
                             }});
        Socket socket(test::ConnectTo("127.0.0.1", server.Port()));
        const TlsHandshakeResult result = StartTls(socket, context, "127.0.0.1");
        ASSERT_EQ(result.status, TlsHandshakeStatus::Done) << result.error;
        std::string received;
        for (int c; (c = socket.ReadByte()) >= 0;) received.push_back(static_cast<char>(c));
        EXPECT_EQ(received, "last bytes");

        char more[16];
        errno = 0;
        const ssize_t end = socket.Receive(more);
        if (clean) {
            EXPECT_EQ(end, 0);
        } else {
            EXPECT_EQ(end, -1);
            EXPECT_EQ(errno, ECONNRESET);
        }
        EXPECT_EQ(result.layer->ReceivedCloseNotify(), clean);
        EXPECT_EQ(result.layer->EndedWithoutCloseNotify(), !clean);
        server.Join();
    }
}

TEST_F(TlsTest, TheHandshakeRefusesWhatIsNotTls) {
    for (const bool readFirst : {false, true}) {
        SCOPED_TRACE(readFirst ? "clear bytes already read" : "a server that does not speak TLS");
        // The server answers in clear and hangs up.
        const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        SocketAddress any = test::Ipv4("127.0.0.1", 0);
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&any.address), any.length), 0);
        ASSERT_EQ(listen(listener, 1), 0);
        socklen_t length = any.length;
        getsockname(listener, reinterpret_cast<sockaddr*>(&any.address), &length);
        Socket socket(test::ConnectTo("127.0.0.1", ntohs(reinterpret_cast<sockaddr_in*>(&any.address)->sin_port)));
        const int peer = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        close(listener);
        ASSERT_GE(peer, 0);
        const std::string clear = "220 plain FTP here, no TLS\r\n";
        ASSERT_EQ(write(peer, clear.data(), clear.size()), static_cast<ssize_t>(clear.size()));
        close(peer);
        if (readFirst) {
            EXPECT_EQ(socket.ReadByte(), '2');
        }

        const TlsHandshakeResult result = StartTls(socket, context, "127.0.0.1");
        EXPECT_EQ(result.status, TlsHandshakeStatus::Failed);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(result.layer, nullptr);
        EXPECT_TRUE(readFirst || socket.CanMoveBytesInKernel()) << "a failed handshake leaves the socket plain";
    }
}

bool AskToEnd(uint32_t) { return true; }

// The handshake waits like a reply: in the one wait, within the reply time
// limit, ended at once by break C or the user. The server here never
// answers, so only the wait's own end can stop it.
TEST_F(TlsTest, TheHandshakeWaitEndsOnTheTimeLimitBreakCAndTheUser) {
    InstallBreakHandlers();
    enum class Trigger { TimeLimit, BreakC, AbortedBefore, Window };
    const struct {
        const char* name;
        Trigger trigger;
        TlsHandshakeStatus status;
    } cases[] = {
        {"time limit", Trigger::TimeLimit, TlsHandshakeStatus::TimedOut},
        {"break C", Trigger::BreakC, TlsHandshakeStatus::Broken},
        {"aborted before", Trigger::AbortedBefore, TlsHandshakeStatus::Cancelled},
        {"a window asks to end", Trigger::Window, TlsHandshakeStatus::Cancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SilentListener silent(test::SilentListener::Open);
        const int fd = test::ConnectTo("127.0.0.1", silent.Port());
        ASSERT_GE(fd, 0);
        // Were the handshake to block in the kernel, this would end it long
        // after the checks below have failed it.
        const timeval limit{.tv_sec = 10, .tv_usec = 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        Socket socket(fd);
        SetReplyTimeoutMs(c.trigger == Trigger::TimeLimit ? 300 : 20000);
        const EngineHooks before = SetEngineHooks({.serveWait = AskToEnd});
        if (c.trigger == Trigger::BreakC) RaiseBreaks(BREAK_C);
        if (c.trigger == Trigger::AbortedBefore) RequestUserAbort();
        if (c.trigger == Trigger::Window) SetSignalAlarm(SIG_WINDOW, 0);

        const auto started = std::chrono::steady_clock::now();
        const TlsHandshakeResult result = StartTls(socket, context, "127.0.0.1");
        const auto took = std::chrono::steady_clock::now() - started;
        SetEngineHooks(before);
        EXPECT_EQ(result.status, c.status);
        EXPECT_LT(took, std::chrono::seconds(5));
        EXPECT_EQ(UserAbortRequested(), c.trigger != Trigger::TimeLimit)
            << "a break or the user ends the whole operation";
        EXPECT_EQ(result.layer, nullptr);
        ClearUserAbort();
        TakeBreaks(BREAK_C);
    }
}

}  // namespace
}  // namespace vorlix
