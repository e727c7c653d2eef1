#include "ftp/SocketReader.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <unordered_map>

#include "ftp/EngineHooks.h"
#include "ftp/UserAbort.h"
#include "platform/BreakSignals.h"
#include "platform/Wait.h"

namespace vorlix {

namespace {

// Large enough that a whole multi-line reply or a run of listing lines
// arrives with one recv.
constexpr size_t kReadBufferSize = 8192;

struct ReadBuffer {
    std::array<unsigned char, kReadBufferSize> bytes;
    size_t next = 0;  // first byte not yet handed out
    size_t end = 0;   // one past the last byte received
};

// Keyed by descriptor; element addresses stay valid while others come and go.
std::unordered_map<int, ReadBuffer> readBuffers;
int replyTimeoutMs = kReplyTimeoutMs;

enum class Fill { Data, Again, End };

// One recv into the empty buffer once the wait says the socket is readable.
Fill Refill(int fd, ReadBuffer& buffer) {
    for (;;) {
        const ssize_t n = recv(fd, buffer.bytes.data(), buffer.bytes.size(), MSG_DONTWAIT);
        if (n > 0) {
            buffer.next = 0;
            buffer.end = static_cast<size_t>(n);
            return Fill::Data;
        }
        if (n < 0 && errno == EINTR) continue;
        // Readiness reported for data that is gone again (or not yet
        // complete): wait once more instead of calling it the end.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Fill::Again;
        return Fill::End;
    }
}

}  // namespace

int ReadByte(int fd) {
    if (HasBufferedInput(fd)) return ReadByteBy(fd, {});
    const int byte = ReadByteBy(fd, std::chrono::steady_clock::now() + std::chrono::milliseconds(replyTimeoutMs));
    return byte == kReadTimedOut ? -1 : byte;
}

int ReadByteBy(int fd, std::chrono::steady_clock::time_point deadline) {
    if (fd < 0) return -1;
    // Bytes already received are handed out whatever the deadline: only a
    // wait for more can run out of time.
    if (const auto it = readBuffers.find(fd); it != readBuffers.end()) {
        ReadBuffer& buffer = it->second;
        if (buffer.next < buffer.end) return buffer.bytes[buffer.next++];
    }

    using Clock = std::chrono::steady_clock;
    for (;;) {
        if (UserAbortRequested()) return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return kReadTimedOut;
        WaitFd wait{.fd = fd, .wantRead = true, .wantExcept = true};
        // The windows stay served while the server is awaited, so that
        // "Abort", "Quit" and break C end the wait at once.
        const WaitResult result = Wait(SIG_BREAK_D | SIG_BREAK_C | kOperationInputSignals, std::span(&wait, 1),
                                       static_cast<int>(left.count()));
        if (result.signals & SIG_BREAK_D) return -1;
        // A break that comes with the data is left for the next wait: the
        // server has answered, and whoever waits next ends on it.
        const bool broken = (result.signals & SIG_BREAK_C) != 0;
        if (broken && wait.readable) RaiseBreaks(BREAK_C);
        if ((broken && !wait.readable) ||
            ((result.signals & kOperationInputSignals) && ServeOperationWait(result.signals & kOperationInputSignals))) {
            RequestUserAbort();
            return -1;
        }
        if (!wait.readable) {
            // Woken for input only: the time limit runs on.
            if (result.signals != 0 && !wait.exceptional) continue;
            return wait.exceptional ? -1 : kReadTimedOut;
        }
        ReadBuffer& buffer = readBuffers[fd];
        switch (Refill(fd, buffer)) {
            case Fill::Data:
                return buffer.bytes[buffer.next++];
            case Fill::Again:
                continue;
            case Fill::End:
                return -1;
        }
    }
}

bool HasBufferedInput(int fd) { return !BufferedInput(fd).empty(); }

std::span<const unsigned char> BufferedInput(int fd) {
    const auto it = readBuffers.find(fd);
    if (it == readBuffers.end()) return {};
    const ReadBuffer& buffer = it->second;
    return std::span(buffer.bytes.data() + buffer.next, buffer.end - buffer.next);
}

void ConsumeBuffered(int fd, size_t n) {
    const auto it = readBuffers.find(fd);
    if (it == readBuffers.end()) return;
    ReadBuffer& buffer = it->second;
    buffer.next += std::min(n, buffer.end - buffer.next);
}

void DiscardInput(int fd) {
    do {
        ConsumeBuffered(fd, BufferedInput(fd).size());
    } while (ReadByte(fd) >= 0);
}

void CloseSocket(int& fd) {
    if (fd < 0) return;
    readBuffers.erase(fd);
    close(fd);
    fd = -1;
}

int ReplyTimeoutMs() { return replyTimeoutMs; }

void SetReplyTimeoutMs(int ms) { replyTimeoutMs = ms; }

}  // namespace vorlix
