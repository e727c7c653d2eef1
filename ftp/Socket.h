#pragma once
// A socket of the connection and the bytes received on it but not yet
// handed out. Replies, listing lines and ASCII data are read byte-wise
// without a system call per byte: the buffer is filled with one recv once it
// is empty. The buffer belongs to the socket object, so closing the socket
// drops its bytes and a later socket, even one given the same descriptor
// number, starts empty. Every byte read or written goes through Receive and
// Send, which hand it to the socket's StreamLayer when it carries one.
#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <utility>

#include "ftp/StreamLayer.h"
#include "platform/UniqueFd.h"

namespace vorlix {

// How long ReadByte waits for the next byte to arrive, and how long one
// whole reply may take.
inline constexpr int kReplyTimeoutMs = 120000;

// ReadByteBy's result when the deadline passed without data.
inline constexpr int kReadTimedOut = -2;

class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}

    [[nodiscard]] int Fd() const noexcept { return fd_.Get(); }
    [[nodiscard]] bool IsOpen() const noexcept { return fd_.Valid(); }

    // Closes what is held (dropping its bytes and ending its layer's stream)
    // and takes `fd`.
    void Adopt(int fd);
    // Drops the received bytes and the layer and closes the socket; nothing
    // when closed.
    void Close();
    // The same after shutting both directions down, so that the peer sees
    // the end at once even if the descriptor lives on elsewhere.
    void ShutDownAndClose();

    // Returns the next byte (0..255), or -1 for end of data, an error, an
    // exceptional condition without data, break D, or no data within the
    // reply time limit. Waits in the program's one wait.
    [[nodiscard]] int ReadByte();
    // The same with a deadline of the caller's, for a wait that must end at
    // a fixed time however the bytes trickle in: kReadTimedOut when no byte
    // came before it. Bytes already received are handed out even after it.
    [[nodiscard]] int ReadByteBy(std::chrono::steady_clock::time_point deadline);

    // From now on the socket's bytes pass through `layer` (nullptr: plain
    // again). Bytes already in the read buffer stay there.
    void SetLayer(std::unique_ptr<StreamLayer> layer) { layer_ = std::move(layer); }
    [[nodiscard]] StreamLayer* Layer() const { return layer_.get(); }
    // True when the kernel's bytes on the descriptor are the stream's next
    // bytes: no layer, and nothing taken into the read buffer. Only then may
    // they be moved without passing through us (splice).
    [[nodiscard]] bool CanMoveBytesInKernel() const { return !layer_ && BufferedInput().empty(); }

    // Never blocking; return like recv and send with MSG_DONTWAIT (send
    // with MSG_NOSIGNAL as well): the bytes moved, 0 at the end of the
    // data, -1 with errno set (EAGAIN: wait for the descriptor). Receive
    // hands out the read buffer's bytes first.
    ssize_t Receive(std::span<char> into);
    ssize_t Send(std::span<const char> bytes);

    // After an EAGAIN from Receive (afterReceive) or Send: true when the
    // descriptor must turn writable, false when readable, before the call
    // can go on. A plain socket waits for the call's own direction; a layer
    // may need the other one first (TLS writing to go on reading).
    [[nodiscard]] bool WantsWrite(bool afterReceive) const {
        return layer_ ? layer_->WaitsFor() == StreamLayer::Wait::Write : !afterReceive;
    }

    // True when bytes have been received but not yet handed out, in the
    // read buffer or inside the layer. The descriptor does not poll
    // readable for them, so a wait for readability must check this first.
    [[nodiscard]] bool HasBufferedInput() const {
        return !BufferedInput().empty() || (layer_ && layer_->HasPending());
    }
    // The bytes received but not yet handed out, for callers that scan a run
    // of them at once; they stay buffered until ConsumeBuffered(n) hands out
    // the first n. Valid until the next call on this socket.
    [[nodiscard]] std::span<const unsigned char> BufferedInput() const;
    void ConsumeBuffered(size_t n);

    // Reads and drops everything the socket still delivers, until ReadByte
    // would give -1.
    void DiscardInput();

private:
    // Large enough that a whole multi-line reply or a run of listing lines
    // arrives with one recv.
    static constexpr size_t kReadBufferSize = 8192;
    struct ReadBuffer {
        std::array<unsigned char, kReadBufferSize> bytes;
        size_t next = 0;  // first byte not yet handed out
        size_t end = 0;   // one past the last byte received
    };
    enum class Fill { Data, Again, End };
    Fill Refill();
    // One receive through the layer, or from the descriptor when plain.
    ssize_t ReceiveRaw(std::span<char> into);

    UniqueFd fd_;
    // Made on the first read: a listening or sending socket never needs it.
    std::unique_ptr<ReadBuffer> buffer_;
    std::unique_ptr<StreamLayer> layer_;
};

// The reply time limit in force: kReplyTimeoutMs unless a test changed it.
int ReplyTimeoutMs();
// Test hook: replaces the reply time limit (kReplyTimeoutMs restores it).
void SetReplyTimeoutMs(int ms);

}  // namespace vorlix
