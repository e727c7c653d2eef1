#include "ftp/SocketSend.h"

#include <sys/socket.h>

#include <cerrno>
#include <span>

#include "ftp/Socket.h"
#include "platform/Wait.h"

namespace vorlix {

namespace {

// Break D gives up on a server that does not read, and so does the end of
// the program (SIGTERM), which must not wait for it.
bool WaitWritable(int fd) {
    WaitFd wait{.fd = fd, .wantWrite = true};
    const WaitResult result = Wait(SIG_BREAK_D | SIG_TERM, std::span(&wait, 1), ReplyTimeoutMs());
    return (result.signals & (SIG_BREAK_D | SIG_TERM)) == 0 && wait.writable;
}

// Never blocking in the kernel, even on a blocking socket: a full send
// buffer is waited for in the one wait, which breaks can end.
template <typename SendSome>
bool SendAllWith(int fd, std::string_view bytes, SendSome sendSome) {
    if (fd < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = sendSome(bytes);
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitWritable(fd)) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

bool SendAll(Socket& socket, std::string_view bytes) {
    return SendAllWith(socket.Fd(), bytes, [&](std::string_view rest) { return socket.Send(rest); });
}

bool SendUrgent(int fd, char byte) {
    return SendAllWith(fd, std::string_view(&byte, 1), [fd](std::string_view rest) {
        return send(fd, rest.data(), rest.size(), MSG_OOB | MSG_NOSIGNAL | MSG_DONTWAIT);
    });
}

}  // namespace vorlix
