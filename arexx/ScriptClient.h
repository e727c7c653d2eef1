#pragma once
// One connection to the scripting port: the bytes of requests that arrived
// and the answers the client has not taken yet. Answers leave when the
// socket has room, so a client that reads slowly never holds the program.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "arexx/ScriptProtocol.h"
#include "platform/UniqueFd.h"

namespace vorlix {

class ScriptClient {
public:
    using Clock = std::chrono::steady_clock;

    // Takes ownership of the connected, non-blocking socket `fd`.
    explicit ScriptClient(UniqueFd fd);
    ScriptClient(const ScriptClient&) = delete;
    ScriptClient& operator=(const ScriptClient&) = delete;

    int fd() const { return fd_.Get(); }

    // One read of what the client sent. False when the connection failed.
    bool Receive();
    // The next complete request, as ScriptRequestReader::Next.
    ScriptRequestReader::Result NextRequest(std::string& line) { return reader_.Next(line); }
    bool HoldsPartialRequest() const { return reader_.HasUnreadBytes(); }
    // The client sent its last byte (it may still read answers).
    bool HungUp() const { return hungUp_; }

    // Adds an answer behind those not yet taken and writes what fits.
    // False when the connection failed.
    bool QueueAnswer(const std::string& answer);
    // The same for an answer whose variables are streamed: they are made
    // only as the client takes the bytes before them, and the answer's
    // end follows the last.
    bool QueueAnswer(ScriptAnswer answer);
    // Writes what the socket takes now. False when the connection failed.
    bool Flush();
    size_t QueuedBytes() const { return queued_.size() - sent_; }
    // A streamed answer is still being made; the next request waits for it.
    bool Streaming() const { return stream_ != nullptr; }

    // When the client last moved a byte in either direction.
    Clock::time_point LastProgress() const { return lastProgress_; }

private:
    UniqueFd fd_;
    ScriptRequestReader reader_;
    std::string queued_;
    size_t sent_ = 0;  // bytes of queued_ already written
    std::shared_ptr<ScriptVariableStream> stream_;
    std::string streamEnd_;  // what follows the stream's last variable
    bool hungUp_ = false;
    Clock::time_point lastProgress_;
};

}  // namespace vorlix
