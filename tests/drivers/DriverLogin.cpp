/*
 * Test-driver helpers that log a ControlConnection in to a server given by numeric address and
 * port, with the reply time limit and TLS taken from environment variables. DriverQuit ends the
 * session with QUIT and prints the reply code on standard output for the test to read.
 */
#include "DriverLogin.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "ftp/ControlConnection.h"
#include "ftp/SecureConnection.h"
#include "platform/BreakSignals.h"
#include "settings/SiteNode.h"

namespace vorlix {

namespace {

int Connect(const char* host, const char* port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // Numeric host and port only, so no name lookup can delay or change a test.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, port, &hints, &found) != 0) return -1;
    int fd = -1;
    // Tries each returned address until one connects; the result is -1 when none does.
    for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

}  // namespace

bool DriverLogin(ControlConnection& c, const char* host, const char* port, const char* user, const char* password) {
    InstallBreakHandlers();
    // Tests shorten the time limit for a server that stalls.
    if (const char* ms = std::getenv("VORLIX_TEST_TIMEOUT_MS")) SetReplyTimeoutMs(std::atoi(ms));
    // FTP over TLS for the benchmarks: the site's Encryption (0 to 3) and
    // the fingerprint of the test server's certificate.
    if (const char* encryption = std::getenv("VORLIX_DRIVER_ENCRYPTION"))
        c.tls.encryption = static_cast<uint8_t>(std::atoi(encryption));
    if (const char* trusted = std::getenv("VORLIX_DRIVER_TRUST")) c.tls.trustedFingerprint = trusted;
    c.tls.host = host;
    c.controlSocket.Adopt(Connect(host, port));
    // Implicit TLS starts before the server's greeting; otherwise the greeting is read first and
    // NegotiateControlTls runs after it.
    if (c.tls.encryption == ENCRYPTION_IMPLICIT && StartControlTls(c) != ConnectResult::Ok) return false;
    if (!c.controlSocket.IsOpen() || c.GetReply(false) != ReplyClass::Complete) return false;
    if (NegotiateControlTls(c) != ConnectResult::Ok) return false;
    // PASS is sent only when USER asks for more; either way, login counts only with reply 230.
    if (c.Command("USER %s", user) == ReplyClass::Intermediate) static_cast<void>(c.Command("PASS %s", password));
    if (c.replyCode != 230 || !ProtectDataConnections(c)) return false;
    c.connected = true;
    return true;
}

void DriverQuit(ControlConnection& c) {
    if (c.controlSocket.IsOpen()) {
        static_cast<void>(c.Command("QUIT"));
        std::printf("quit=%d\n", c.replyCode);
    }
    std::fflush(stdout);
    c.controlSocket.Close();
}

}  // namespace vorlix
