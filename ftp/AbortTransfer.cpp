#include <array>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

#include "ftp/ControlConnection.h"
#include "ftp/EngineHooks.h"
#include "ftp/SocketSend.h"
#include "ftp/UserAbort.h"
#include "platform/Wait.h"

namespace vorlix {

namespace {

constexpr char IAC = static_cast<char>(255);
constexpr char IP = static_cast<char>(244);
constexpr char DM = static_cast<char>(242);
constexpr int kAbortAnswerMs = 10000;
// Data still flowing this long after ABOR means the server finishes the
// transfer before it reads the command (vsftpd does by default): draining
// to the end would mean waiting for the whole rest of the file.
constexpr int kDrainMs = 2000;

// Discards what arrives on the data connection until its end; closes it
// when the server goes on sending past the drain limit, which makes the
// server's transfer fail and gets its answer out. A break (the user who
// asks again, or the program told to end) stops the draining at once.
void DrainDataConnection(Socket& dataSocket) {
    char discard[16384];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainMs);
    for (;;) {
        // Checked before every read: a server that sends as fast as we read
        // would otherwise never let the limit come round.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        const ssize_t n = dataSocket.Receive(discard);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return;
        // Its layer may have to write before it can read on.
        const bool wantWrite = dataSocket.WantsWrite(true);
        WaitFd data{.fd = dataSocket.Fd(), .wantRead = !wantWrite, .wantWrite = wantWrite};
        const WaitResult woke = Wait(SIG_BREAK_C, std::span<WaitFd>(&data, 1), static_cast<int>(left.count()));
        if (woke.signals & SIG_BREAK_C) {
            RequestUserAbort();
            break;
        }
        if (!woke.fdReady) break;
    }
    dataSocket.Close();
}

// Waits for the server's answer to ABOR within its time limit. The windows
// stay served meanwhile: the user who asks again (a second "Abort", "Quit",
// break C) does not wait for a server that may never answer. False when
// nothing came or the user gave up waiting.
bool AwaitAbortAnswer(std::span<WaitFd> watched) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAbortAnswerMs);
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        const WaitResult woke = Wait(kOperationInputSignals | SIG_BREAK_C, watched, static_cast<int>(left.count()));
        if (woke.fdReady) return true;
        if ((woke.signals & SIG_BREAK_C) ||
            ((woke.signals & kOperationInputSignals) && ServeOperationWait(woke.signals & kOperationInputSignals))) {
            RequestUserAbort();
            return false;
        }
    }
}

}  // namespace

void ControlConnection::AbortTransfer() {
    ControlConnection& c = *this;
    // Telnet "Interrupt Process", then "Synch": IAC DM with the urgent mark
    // on DM alone, so that DM is the one byte a server reading urgent data
    // out of line takes out of the stream. The ABOR line itself is normal
    // data; were any of it urgent, such a server would lose a byte of it.
    const char interrupt[3] = {IAC, IP, IAC};
    // DM goes raw on the descriptor: TCP urgent data means something on a
    // plain socket only. On a protected one a byte outside the TLS stream
    // would break it, so ABOR goes alone, in line; the drain below ends a
    // server's transfer that does not read it meanwhile.
    if (c.controlSocket.Layer() == nullptr &&
        (!SendAll(c.controlSocket, std::string_view(interrupt, sizeof interrupt)) ||
         !SendUrgent(c.controlSocket.Fd(), DM)))
        std::fprintf(stderr, "abort_remote1: %s\n", std::strerror(errno));
    c.commandLine = "ABOR\r\n";
    SendAll(c.controlSocket, c.commandLine);

    std::array<WaitFd, 2> waits{WaitFd{.fd = c.controlSocket.Fd(), .wantRead = true},
                                WaitFd{.fd = c.dataSocket.Fd(), .wantRead = true}};
    const std::span<WaitFd> watched(waits.data(), c.dataSocket.IsOpen() ? 2 : 1);
    // Replies that came in one piece with an earlier one sit in the read
    // buffer, where the wait cannot see them; they are the answer already.
    const bool answered = c.controlSocket.HasBufferedInput() || AwaitAbortAnswer(watched);
    if (!answered) c.Lost();
    if (c.dataSocket.IsOpen() && waits[1].readable) DrainDataConnection(c.dataSocket);
    if (c.GetReply(false) == ReplyClass::Permanent && c.replyCode == 552) static_cast<void>(c.GetReply(false));
    static_cast<void>(c.GetReply(false));
}

}  // namespace vorlix
