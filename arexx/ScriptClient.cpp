/*
 * Buffers one scripting client's socket. Receive hands arriving bytes to the request reader.
 * QueueAnswer appends an encoded answer to queued_ and calls Flush, which writes without blocking
 * and keeps sent_ as the count of bytes of queued_ already written. A streamed answer is encoded
 * piece by piece: Flush asks the stream for more only when fewer than kStreamLowWater bytes are
 * owed, and appends the held-back end once the stream has nothing more. lastProgress_ moves with
 * every byte read or written.
 */
#include "arexx/ScriptClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace vorlix {

namespace {
// Bytes read from one client per wake-up; the rest waits for the next one.
constexpr size_t kReadChunk = 64 * 1024;
// A streamed answer is made further once fewer bytes than this are owed.
constexpr size_t kStreamLowWater = 64 * 1024;
}  // namespace

ScriptClient::ScriptClient(UniqueFd fd) : fd_(std::move(fd)), lastProgress_(Clock::now()) {}

bool ScriptClient::Receive() {
    // One buffer serves every client; each read is copied into the reader before returning.
    static std::array<char, kReadChunk> buffer;
    for (;;) {
        const ssize_t n = recv(fd_.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n > 0) {
            reader_.Append(std::string_view(buffer.data(), static_cast<size_t>(n)));
            lastProgress_ = Clock::now();
            return true;
        }
        if (n == 0) {
            // A zero read means the peer stopped sending; it counts as success, so answers still
            // owed can be written.
            hungUp_ = true;
            return true;
        }
        if (errno == EINTR) continue;
        // EAGAIN only means nothing more to read now; any other error fails the connection.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

bool ScriptClient::QueueAnswer(const std::string& answer) {
    // Drop what was sent before growing, so the queue holds only what is owed.
    queued_.erase(0, sent_);
    sent_ = 0;
    queued_ += answer;
    return Flush();
}

bool ScriptClient::QueueAnswer(ScriptAnswer answer) {
    if (!answer.stream) return QueueAnswer(EncodeScriptAnswer(answer));
    queued_.erase(0, sent_);
    sent_ = 0;
    queued_ += EncodeScriptVariables(answer);
    // The answer's end waits in streamEnd_ until the stream reports no more variables.
    streamEnd_ = EncodeScriptAnswerEnd(answer);
    stream_ = std::move(answer.stream);
    return Flush();
}

bool ScriptClient::Flush() {
    for (;;) {
        // With 10 KB owed and a stream open, the written prefix is dropped and More is called
        // until at least 64 KB are queued or the stream ends.
        if (stream_ && QueuedBytes() < kStreamLowWater) {
            queued_.erase(0, sent_);
            sent_ = 0;
            while (queued_.size() < kStreamLowWater) {
                if (stream_->More(queued_)) continue;
                stream_.reset();
                queued_ += streamEnd_;
                streamEnd_.clear();
                break;
            }
        }
        if (sent_ >= queued_.size()) break;
        // MSG_NOSIGNAL makes a closed peer return an error here instead of raising SIGPIPE.
        const ssize_t n = send(fd_.Get(), queued_.data() + sent_, queued_.size() - sent_, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent_ += static_cast<size_t>(n);
            lastProgress_ = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full socket keeps the rest owed and returns true; a zero write or any other error
        // reports failure.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    // The loop only breaks once all is written and no stream is left, so the buffer can be reset.
    queued_.clear();
    sent_ = 0;
    return true;
}

}  // namespace vorlix
