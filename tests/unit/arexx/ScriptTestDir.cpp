/*
 * Gives a test a fresh temporary directory that XDG_RUNTIME_DIR points at for the object's
 * lifetime, plus helpers that make listening, stale and client UNIX stream sockets at a given
 * path. The constructor saves any earlier XDG_RUNTIME_DIR and the destructor puts it back, or
 * unsets it, before deleting the whole tree. The socket helpers share one address builder and
 * return -1 or false on any failure, closing what they opened.
 */
#include "ScriptTestDir.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vorlix::test {

namespace {

// The address is zero-initialised and at most sizeof sun_path - 1 bytes are copied, so the path is
// always NUL-terminated. A longer path is cut short rather than refused.
sockaddr_un Address(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    return addr;
}

// Binding creates the socket file at `path`; on a failed socket() or bind() the descriptor is
// closed and -1 returned.
int BoundSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const sockaddr_un addr = Address(path);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

ScriptTestDir::ScriptTestDir() {
    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is relative or empty is ignored in favour of /tmp; mkdtemp replaces the six
    // X's in place.
    std::string templ = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/vorlix-arexx-XXXXXX";
    if (mkdtemp(templ.data()) != nullptr) root_ = templ;
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
        hadRuntimeDir_ = true;
        savedRuntimeDir_ = old;
    }
    // If mkdtemp failed, root_ stays empty and XDG_RUNTIME_DIR is set to the empty string.
    setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
}

ScriptTestDir::~ScriptTestDir() {
    if (hadRuntimeDir_) {
        setenv("XDG_RUNTIME_DIR", savedRuntimeDir_.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
    std::error_code ec;
    if (!root_.empty()) {
        // Tests may leave the directory without owner access; give it back.
        std::filesystem::permissions(portDir(), std::filesystem::perms::owner_all, ec);
        // The error_code overloads keep a failed cleanup from throwing out of the destructor.
        std::filesystem::remove_all(root_, ec);
    }
}

int ListenAt(const std::string& path) {
    const int fd = BoundSocket(path);
    // The backlog of 8 lets a few connects succeed before anything accepts them.
    if (fd >= 0 && listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool MakeStaleSocket(const std::string& path) {
    const int fd = BoundSocket(path);
    if (fd < 0) return false;
    // The bound socket never listened, so a later connect to this file is refused; that is what
    // makes it stale.
    close(fd);  // the file stays, nothing answers on it
    return true;
}

int ConnectTo(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const sockaddr_un addr = Address(path);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace vorlix::test
