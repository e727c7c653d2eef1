#include "ftp/SocketSend.h"

#include <sys/socket.h>

#include <cerrno>
#include <span>

#include "ftp/Socket.h"
#include "platform/Wait.h"

namespace vorlix {

namespace {

// Waits until `fd` is writable (`wantWrite`), as a full send buffer needs,
// or readable, for a layer that must read before it can send on. Break D
// gives up on a server that does not read, and so does the end of the
// program (SIGTERM), which must not wait for it.
bool WaitReady(int fd, bool wantWrite) {
    WaitFd wait{.fd = fd, .wantRead = !wantWrite, .wantWrite = wantWrite};
    const WaitResult result = Wait(SIG_BREAK_D | SIG_TERM, std::span(&wait, 1), ReplyTimeoutMs());
    return (result.signals & (SIG_BREAK_D | SIG_TERM)) == 0 && (wantWrite ? wait.writable : wait.readable);
}

// Never blocking in the kernel, even on a blocking socket: a full send
// buffer is waited for in the one wait, which breaks can end. After an
// EAGAIN the same bytes are offered again, as a layer (TLS) requires.
template <typename SendSome, typename WantsWrite>
bool SendAllWith(int fd, std::string_view bytes, SendSome sendSome, WantsWrite wantsWrite) {
    if (fd < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = sendSome(bytes);
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitReady(fd, wantsWrite())) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

bool SendAll(Socket& socket, std::string_view bytes) {
    return SendAllWith(
        socket.Fd(), bytes, [&](std::string_view rest) { return socket.Send(rest); },
        [&] { return socket.WantsWrite(false); });
}

bool SendUrgent(int fd, char byte) {
    return SendAllWith(
        fd, std::string_view(&byte, 1),
        [fd](std::string_view rest) { return send(fd, rest.data(), rest.size(), MSG_OOB | MSG_NOSIGNAL | MSG_DONTWAIT); },
        [] { return true; });
}

}  // namespace vorlix
