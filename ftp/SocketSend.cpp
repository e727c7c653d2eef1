#include "ftp/SocketSend.h"

#include <sys/socket.h>

#include <cerrno>

#include "ftp/SocketReader.h"
#include "platform/Wait.h"

namespace vorlix {

namespace {

bool WaitWritable(int fd) {
    WaitFd wait{.fd = fd, .wantWrite = true};
    const WaitResult result =
        Wait(SIG_BREAK_D, std::span(&wait, 1), ReplyTimeoutMs());
    return (result.signals & SIG_BREAK_D) == 0 && wait.writable;
}

}  // namespace

bool SendAll(int fd, std::string_view bytes, int flags) {
    if (fd < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = send(fd, bytes.data(), bytes.size(), flags | MSG_NOSIGNAL);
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
