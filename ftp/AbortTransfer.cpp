#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

#include "ftp/FtpConnection.h"
#include "ftp/GetReply.h"
#include "ftp/LostPeer.h"
#include "ftp/SocketReader.h"
#include "ftp/SocketSend.h"
#include "ftp/Transfer.h"
#include "platform/Wait.h"

namespace vorlix {

namespace {

constexpr char IAC = static_cast<char>(255);
constexpr char IP = static_cast<char>(244);
constexpr char DM = static_cast<char>(242);
constexpr int kAbortAnswerMs = 10000;

}  // namespace

void AbortTransfer(int dataSocket) {
    FtpConnection& c = ftpConnection;
    const char interrupt[3] = {IAC, IP, IAC};
    ssize_t sent;
    do {
        sent = send(c.controlSocket, interrupt, sizeof interrupt, MSG_OOB | MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(sizeof interrupt)) std::fprintf(stderr, "abort_remote1: %s\n", std::strerror(errno));
    c.commandLine = std::string(1, DM) + "ABOR\r\n";
    SendAll(c.controlSocket, c.commandLine, MSG_OOB);

    std::array<WaitFd, 2> waits{WaitFd{.fd = c.controlSocket, .wantRead = true},
                                WaitFd{.fd = dataSocket, .wantRead = true}};
    const std::span<WaitFd> watched(waits.data(), dataSocket >= 0 ? 2 : 1);
    // Replies that came in one piece with an earlier one sit in the read
    // buffer, where the wait cannot see them; they are the answer already.
    const bool answered = HasBufferedInput(c.controlSocket) || Wait(0, watched, kAbortAnswerMs).fdReady;
    if (!answered) LostPeer();
    if (dataSocket >= 0 && waits[1].readable) {
        char discard[1024];
        while (recv(dataSocket, discard, sizeof discard, 0) > 0) {
        }
    }
    if (GetReply(false) == 5 && c.replyCode == 552) GetReply(false);
    GetReply(false);
}

}  // namespace vorlix
