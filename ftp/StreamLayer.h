#pragma once
// What a socket's bytes pass through between the descriptor and the engine
// when they are not the stream itself (an encrypted connection). A socket
// without one is plain: its bytes are read and written with recv and send,
// and the kernel may move them for us (splice). A socket that carries a
// layer hands every read and write to it; the waits still watch the
// descriptor, so the layer tells what it waits for.
#include <sys/types.h>

#include <span>

namespace vorlix {

class StreamLayer {
public:
    virtual ~StreamLayer() = default;

    // Both never block and return like recv and send: the bytes moved, 0 at
    // the end of the stream (Receive), -1 with errno set on failure and
    // EAGAIN when nothing can move before the descriptor is ready. Which
    // readiness that is, WaitsFor says.
    virtual ssize_t Receive(int fd, std::span<char> into) = 0;
    virtual ssize_t Send(int fd, std::span<const char> bytes) = 0;

    enum class Wait { Read, Write };
    // After an EAGAIN from Receive or Send: the readiness of the descriptor
    // the layer needs before it can go on. Usually the call's own direction;
    // a layer that must first send to be able to read (or read to be able to
    // send) says Write after Receive (Read after Send).
    [[nodiscard]] virtual Wait WaitsFor() const = 0;

    // Bytes already decoded inside the layer. The descriptor does not poll
    // readable for them, so no one may sleep in a wait for readability while
    // this is true: Receive hands them out at once.
    [[nodiscard]] virtual bool HasPending() const = 0;

    // The socket is about to close: a layer whose stream ends with a
    // message of its own sends it now, without waiting (best effort).
    virtual void EndStream() {}

protected:
    StreamLayer() = default;
    StreamLayer(const StreamLayer&) = default;
    StreamLayer& operator=(const StreamLayer&) = default;
};

}  // namespace vorlix
