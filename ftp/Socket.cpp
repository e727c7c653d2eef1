#include "ftp/Socket.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>

#include "ftp/EngineHooks.h"
#include "ftp/UserAbort.h"
#include "platform/BreakSignals.h"
#include "platform/Wait.h"

namespace vorlix {

namespace {

int replyTimeoutMs = kReplyTimeoutMs;

}  // namespace

void Socket::Adopt(int fd) {
    buffer_.reset();
    if (layer_) layer_->EndStream();
    layer_.reset();
    fd_.Reset(fd);
}

void Socket::Close() { Adopt(-1); }

void Socket::ShutDownAndClose() {
    if (!IsOpen()) return;
    shutdown(Fd(), SHUT_RDWR);
    Close();
}

ssize_t Socket::ReceiveRaw(std::span<char> into) {
    if (layer_) return layer_->Receive(Fd(), into);
    return recv(Fd(), into.data(), into.size(), MSG_DONTWAIT);
}

ssize_t Socket::Receive(std::span<char> into) {
    const std::span<const unsigned char> buffered = BufferedInput();
    if (buffered.empty()) return ReceiveRaw(into);
    const size_t n = std::min(buffered.size(), into.size());
    std::copy_n(buffered.begin(), n, into.begin());
    ConsumeBuffered(n);
    return static_cast<ssize_t>(n);
}

ssize_t Socket::Send(std::span<const char> bytes) {
    if (layer_) return layer_->Send(Fd(), bytes);
    return send(Fd(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

// One receive into the empty buffer once the wait says the socket is
// ready, or at once through a layer.
Socket::Fill Socket::Refill() {
    if (!buffer_) buffer_ = std::make_unique<ReadBuffer>();
    for (;;) {
        const ssize_t n = ReceiveRaw(std::span(reinterpret_cast<char*>(buffer_->bytes.data()), buffer_->bytes.size()));
        if (n > 0) {
            buffer_->next = 0;
            buffer_->end = static_cast<size_t>(n);
            return Fill::Data;
        }
        if (n < 0 && errno == EINTR) continue;
        // Readiness reported for data that is gone again (or not yet
        // complete): wait once more instead of calling it the end.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Fill::Again;
        return Fill::End;
    }
}

int Socket::ReadByte() {
    if (!BufferedInput().empty()) return ReadByteBy({});
    const int byte = ReadByteBy(std::chrono::steady_clock::now() + std::chrono::milliseconds(replyTimeoutMs));
    return byte == kReadTimedOut ? -1 : byte;
}

int Socket::ReadByteBy(std::chrono::steady_clock::time_point deadline) {
    if (!IsOpen()) return -1;
    // Bytes already received are handed out whatever the deadline: only a
    // wait for more can run out of time.
    if (buffer_ && buffer_->next < buffer_->end) return buffer_->bytes[buffer_->next++];
    // A layer is asked before any wait: the bytes it has decoded never make
    // the descriptor poll readable, and only its EAGAIN tells which
    // readiness it needs (TLS may have to write before anything can come).
    bool wantWrite = false;
    if (layer_) {
        switch (Refill()) {
            case Fill::Data:
                return buffer_->bytes[buffer_->next++];
            case Fill::Again:
                wantWrite = WantsWrite(true);
                break;
            case Fill::End:
                return -1;
        }
    }

    using Clock = std::chrono::steady_clock;
    for (;;) {
        if (UserAbortRequested()) return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return kReadTimedOut;
        WaitFd wait{.fd = Fd(), .wantRead = !wantWrite, .wantWrite = wantWrite, .wantExcept = true};
        // The windows stay served while the server is awaited, so that
        // "Abort", "Quit" and break C end the wait at once.
        const WaitResult result = Wait(SIG_BREAK_D | SIG_BREAK_C | kOperationInputSignals, std::span(&wait, 1),
                                       static_cast<int>(left.count()));
        if (result.signals & SIG_BREAK_D) return -1;
        // Readable also stands for a hang-up, which the next receive turns
        // into the end even while the layer waits to write.
        const bool ready = wait.readable || (wantWrite && wait.writable);
        // A break that comes with the data is left for the next wait: the
        // server has answered, and whoever waits next ends on it.
        const bool broken = (result.signals & SIG_BREAK_C) != 0;
        if (broken && ready) RaiseBreaks(BREAK_C);
        if ((broken && !ready) ||
            ((result.signals & kOperationInputSignals) && ServeOperationWait(result.signals & kOperationInputSignals))) {
            RequestUserAbort();
            return -1;
        }
        if (!ready) {
            // Woken for input only: the time limit runs on.
            if (result.signals != 0 && !wait.exceptional) continue;
            return wait.exceptional ? -1 : kReadTimedOut;
        }
        switch (Refill()) {
            case Fill::Data:
                return buffer_->bytes[buffer_->next++];
            case Fill::Again:
                wantWrite = WantsWrite(true);
                continue;
            case Fill::End:
                return -1;
        }
    }
}

std::span<const unsigned char> Socket::BufferedInput() const {
    if (!buffer_) return {};
    return std::span(buffer_->bytes.data() + buffer_->next, buffer_->end - buffer_->next);
}

void Socket::ConsumeBuffered(size_t n) {
    if (!buffer_) return;
    buffer_->next += std::min(n, buffer_->end - buffer_->next);
}

void Socket::DiscardInput() {
    do {
        ConsumeBuffered(BufferedInput().size());
    } while (ReadByte() >= 0);
}

int ReplyTimeoutMs() { return replyTimeoutMs; }

void SetReplyTimeoutMs(int ms) { replyTimeoutMs = ms; }

}  // namespace vorlix
