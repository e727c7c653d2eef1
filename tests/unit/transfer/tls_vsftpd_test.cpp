// The engine's TLS pieces against a real vsftpd that insists on TLS for the
// login and the data and on data connections that resume the control
// connection's session: AUTH TLS, the verified certificate, the login and
// PROT P over TLS, and downloads whose data connection resumes the session
// (passive and active), byte for byte with a clean end; without resuming,
// vsftpd refuses the data connection.
#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <string>
#include <vector>

#include "ServerProcess.h"
#include "TempDirectory.h"
#include "TlsTestServer.h"
#include "ftp/ControlConnection.h"
#include "ftp/Hookup.h"
#include "ftp/Socket.h"
#include "ftp/TlsContext.h"
#include "ftp/TlsHandshake.h"
#include "ftp/TransferRun.h"
#include "ftp/UserAbort.h"

namespace vorlix {
namespace {

constexpr const char* kHost = "127.0.0.1";

// What a data connection delivered until it ended.
struct Received {
    std::string bytes;
    bool ended = false;  // Receive gave 0: the end of the stream
    int error = 0;       // errno of the receive that failed instead
};

// Reads `socket` to its end the way the transfer loops do: non-blocking
// receives through its layer, waiting in the one wait in between for the
// readiness the layer asks for.
Received ReadToEnd(Socket& socket, const TlsLayer* layer) {
    Received got;
    TransferRun run(0, 0);
    std::vector<char> buffer(64 << 10);
    for (;;) {
        const ssize_t n = socket.Receive(buffer);
        if (n > 0) {
            got.bytes.append(buffer.data(), static_cast<size_t>(n));
            run.Moved(n);
            continue;
        }
        if (n == 0) {
            got.ended = true;
            return got;
        }
        if (errno != EAGAIN) {
            got.error = errno;
            return got;
        }
        const bool write = layer != nullptr && layer->WaitsFor() == StreamLayer::Wait::Write;
        if (run.WaitFor(socket, write) != TransferRun::Outcome::Ready) {
            got.error = ETIMEDOUT;
            return got;
        }
    }
}

class TlsVsftpdTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetReplyTimeoutMs(20000);
        temp.Write("root/file", file);
        certificate = test::MakeSelfSigned({.commonName = "vsftpd on loopback", .subjectAltName = "IP:127.0.0.1"},
                                           temp / "cert.pem");
        ASSERT_TRUE(certificate.key && certificate.certificate);
        ASSERT_TRUE(test::WritePrivateKey(certificate.key.get(), temp / "key.pem"));
        ASSERT_TRUE(context.Valid()) << context.Error();
        ASSERT_TRUE(context.AddTrustedCaFile(temp / "cert.pem")) << context.Error();
        server.reset(test::VsftpdServer(temp.path(), temp / "root",
                                        {
                                            "ssl_enable=YES",
                                            "allow_anon_ssl=YES",
                                            "force_local_logins_ssl=YES",
                                            "force_anon_logins_ssl=YES",
                                            "force_local_data_ssl=YES",
                                            "force_anon_data_ssl=YES",
                                            "require_ssl_reuse=YES",
                                            // USER and then PASS, as with a password.
                                            "no_anon_password=NO",
                                            "rsa_cert_file=" + (temp / "cert.pem"),
                                            "rsa_private_key_file=" + (temp / "key.pem"),
                                        }));
        if (server->Port() == 0) GTEST_SKIP() << "vsftpd cannot run here (its reason is on standard error)";
    }

    void TearDown() override {
        // Our sockets close before the server goes.
        connection.Reset();
        server.reset();
        SetReplyTimeoutMs(kReplyTimeoutMs);
        ClearUserAbort();
    }

    // Greeting, AUTH TLS and the handshake on the control connection, the
    // login, PBSZ, PROT P and TYPE I over TLS. Leaves the control layer in
    // `control`.
    void LogIn() {
        ASSERT_EQ(Hookup(connection, kHost, static_cast<uint16_t>(server->Port())), ConnectResult::Ok);
        ASSERT_TRUE(connection.controlSocket.IsOpen());
        EXPECT_EQ(connection.replyCode, 220);

        ASSERT_EQ(connection.Command("AUTH TLS"), ReplyClass::Complete) << connection.replyText;
        ASSERT_EQ(connection.replyCode, 234);
        const TlsHandshakeResult tls = StartTls(connection.controlSocket, context, kHost);
        ASSERT_EQ(tls.status, TlsHandshakeStatus::Done) << tls.error;
        ASSERT_NE(tls.layer, nullptr);
        EXPECT_TRUE(tls.peer.verified) << tls.peer.verifyError;
        EXPECT_EQ(tls.peer.fingerprint, test::Sha256OfDer(certificate.certificate.get()));
        EXPECT_EQ(tls.peer.subject, "CN = vsftpd on loopback");
        EXPECT_FALSE(tls.peer.resumed);
        EXPECT_FALSE(tls.peer.protocol.empty());
        control = tls.layer;
        controlPeer = tls.peer;

        ASSERT_EQ(connection.Command("USER anonymous"), ReplyClass::Intermediate) << connection.replyText;
        EXPECT_EQ(connection.replyCode, 331);
        ASSERT_EQ(connection.Command("PASS vorlix@"), ReplyClass::Complete) << connection.replyText;
        EXPECT_EQ(connection.replyCode, 230);
        for (const char* command : {"PBSZ 0", "PROT P", "TYPE I"}) {
            SCOPED_TRACE(command);
            ASSERT_EQ(connection.Command("%s", command), ReplyClass::Complete) << connection.replyText;
            EXPECT_EQ(connection.replyCode, 200);
        }
        // Replies have been read since the handshake: under TLS 1.3 the
        // server's ticket came with them.
        ASSERT_NE(control->Session(), nullptr) << "no session to resume on " << controlPeer.protocol;
    }

    // Prepares the data connection (passive or active), sends RETR, takes
    // the connection and runs its handshake resuming `resume` (or none).
    void StartDownload(bool passive, const TlsSession& resume, TlsHandshakeResult& tls) {
        connection.passive = passive;
        ASSERT_TRUE(connection.InitDataConnection(DataFlow::FromServer)) << connection.replyText;
        ASSERT_EQ(connection.Command("RETR file"), ReplyClass::Preliminary) << connection.replyText;
        EXPECT_EQ(connection.replyCode, 150);
        ASSERT_TRUE(connection.AcceptDataConnection());
        EXPECT_EQ(connection.passive, passive) << "the data connection was made the other way";
        tls = StartTls(connection.dataSocket, context, kHost, resume);
    }

    // A download that resumes the control session: the file whole, a clean
    // TLS end both ways, and 226.
    void DownloadResuming(bool passive) {
        TlsHandshakeResult tls;
        ASSERT_NO_FATAL_FAILURE(StartDownload(passive, control->Session(), tls));
        ASSERT_EQ(tls.status, TlsHandshakeStatus::Done) << tls.error;
        ASSERT_NE(tls.layer, nullptr);
        EXPECT_TRUE(tls.peer.resumed);
        EXPECT_TRUE(tls.peer.verified) << tls.peer.verifyError;
        EXPECT_EQ(tls.peer.fingerprint, controlPeer.fingerprint);
        EXPECT_EQ(tls.peer.protocol, controlPeer.protocol);

        const Received got = ReadToEnd(connection.dataSocket, tls.layer);
        EXPECT_TRUE(got.ended) << "receive failed: " << got.error << " " << tls.layer->ErrorText();
        EXPECT_EQ(got.bytes.size(), file.size());
        EXPECT_TRUE(got.bytes == file) << "the download differs from the file";
        EXPECT_TRUE(tls.layer->ReceivedCloseNotify());
        EXPECT_FALSE(tls.layer->EndedWithoutCloseNotify());
        // Our close_notify too, so that vsftpd sees a clean end of the data.
        EXPECT_TRUE(tls.layer->Shutdown());
        EXPECT_EQ(connection.CloseDataAndReply(), ReplyClass::Complete) << connection.replyText;
        EXPECT_EQ(connection.replyCode, 226);
    }

    const std::string file = test::NoiseBytes((3 << 20) + 4099);
    test::TempDir temp;
    test::TestCertificate certificate;
    TlsContext context;
    std::unique_ptr<test::ServerProcess> server;
    ControlConnection connection;
    TlsLayer* control = nullptr;
    TlsPeer controlPeer;
};

const struct DataMode {
    const char* name;
    bool passive;
} kDataModes[] = {
    {"passive", true},
    {"active", false},
};

TEST_F(TlsVsftpdTest, ADownloadResumesTheControlSessionAndArrivesWhole) {
    for (const DataMode& mode : kDataModes) {
        SCOPED_TRACE(mode.name);
        connection.Reset();
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_NO_FATAL_FAILURE(DownloadResuming(mode.passive));
    }
}

// One login, many transfers: every data connection must resume, so the
// control connection's session has to stay resumable after the first.
TEST_F(TlsVsftpdTest, TheControlSessionResumesForEveryDataConnection) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    const TlsSession session = control->Session();
    ASSERT_EQ(SSL_SESSION_is_resumable(session.get()), 1);
    ASSERT_NO_FATAL_FAILURE(DownloadResuming(true));
    // A data connection that resumed the shared session object itself
    // would leave it spent when the server's new ticket arrived, and the
    // next data connection would be refused (522).
    ASSERT_EQ(SSL_SESSION_is_resumable(control->Session().get()), 1);
    for (int round = 0; round < 2; ++round) {
        for (const DataMode& mode : kDataModes) {
            SCOPED_TRACE(std::string(mode.name) + " round " + std::to_string(round));
            ASSERT_NO_FATAL_FAILURE(DownloadResuming(mode.passive));
        }
    }
}

// What makes the downloads above work is the resumed session: a data
// connection with a fresh one is refused, and vsftpd ends the session.
TEST_F(TlsVsftpdTest, ADataConnectionThatDoesNotResumeIsRefused) {
    for (const DataMode& mode : kDataModes) {
        SCOPED_TRACE(mode.name);
        connection.Reset();
        ASSERT_NO_FATAL_FAILURE(LogIn());
        TlsHandshakeResult tls;
        ASSERT_NO_FATAL_FAILURE(StartDownload(mode.passive, nullptr, tls));
        // The client's half of the handshake completes before vsftpd sees
        // that nothing was resumed.
        ASSERT_EQ(tls.status, TlsHandshakeStatus::Done) << tls.error;
        EXPECT_FALSE(tls.peer.resumed);
        const Received got = ReadToEnd(connection.dataSocket, tls.layer);
        EXPECT_TRUE(got.bytes.empty()) << got.bytes.size() << " bytes of the file came unresumed";
        connection.CloseDataSocket();
        EXPECT_EQ(connection.GetReply(false), ReplyClass::Permanent) << connection.replyText;
        EXPECT_EQ(connection.replyCode, 522);
        EXPECT_NE(connection.replyText.find("session reuse required"), std::string::npos) << connection.replyText;
        // vsftpd drops the control connection with it, without a close_notify.
        EXPECT_EQ(connection.Command("NOOP"), ReplyClass::Transient);
        EXPECT_EQ(connection.replyCode, 421);
    }
}

}  // namespace
}  // namespace vorlix
