// Moves one file with the protocol engine's transfer code, for the transfer
// tests and the throughput benchmark. The login is the smallest that works
// (USER, PASS, TYPE); the session layer's own connect is not used.
//
//   transfer_driver HOST PORT USER PASS active|passive I|A get|put REMOTE LOCAL [RESTART]
//
// Prints "result=<n> reply=<code>", then "quit=<code>" with the answer to
// QUIT when the control connection is still there (a reply left unread
// after an abort shows up here instead of 221). Exits 0 when the transfer
// result is 0.
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ftp/FtpCommand.h"
#include "ftp/FtpConnection.h"
#include "ftp/GetReply.h"
#include "ftp/SocketReader.h"
#include "ftp/Transfer.h"
#include "ftp/TransferType.h"
#include "platform/BreakSignals.h"

using namespace vorlix;

namespace {

int Connect(const char* host, const char* port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, port, &hints, &found) != 0) return -1;
    int fd = -1;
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

int main(int argc, char** argv) {
    if (argc < 10) {
        std::fprintf(stderr, "usage: %s HOST PORT USER PASS active|passive I|A get|put REMOTE LOCAL [RESTART]\n", argv[0]);
        return 2;
    }
    InstallBreakHandlers();
    // Tests shorten the time limit for a server that stalls.
    if (const char* ms = std::getenv("VORLIX_TEST_TIMEOUT_MS")) SetReplyTimeoutMs(std::atoi(ms));
    FtpConnection& c = ftpConnection;
    c.controlSocket = Connect(argv[1], argv[2]);
    if (c.controlSocket < 0 || GetReply(false) != 2) return 3;
    if (FtpCommand("USER %s", argv[3]) == 3) FtpCommand("PASS %s", argv[4]);
    if (c.replyCode != 230) return 3;
    c.connected = true;
    c.passive = std::strcmp(argv[5], "passive") == 0;
    if (SetTransferType(std::strcmp(argv[6], "A") == 0 ? TRANSFER_ASCII : TRANSFER_BINARY) != 2) return 3;
    const long long restart = argc > 10 ? std::atoll(argv[10]) : 0;
    const int result = std::strcmp(argv[7], "put") == 0 ? SendFile("STOR", argv[9], argv[8], 0)
                                                       : ReceiveFile("RETR", argv[9], argv[8], restart, 0);
    std::printf("result=%d reply=%d\n", result, c.replyCode);
    if (c.controlSocket >= 0) {
        FtpCommand("QUIT");
        std::printf("quit=%d\n", c.replyCode);
    }
    std::fflush(stdout);
    CloseSocket(c.controlSocket);
    return result == 0 ? 0 : 1;
}
