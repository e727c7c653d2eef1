#include "ftp/SocketSend.h"

#include <sys/socket.h>

#include <cerrno>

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

}  // namespace

bool SendAll(int fd, std::string_view bytes, int flags) {
    if (fd < 0) return false;
    while (!bytes.empty()) {
        // Never blocking in the kernel, even on a blocking socket: a full
        // send buffer is waited for in the one wait, which breaks can end.
        const ssize_t n = send(fd, bytes.data(), bytes.size(), flags | MSG_NOSIGNAL | MSG_DONTWAIT);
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

}  // namespace vorlix
