#include "arexx/ScriptPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "arexx/ScriptCommands.h"
#include "arexx/ScriptPortPath.h"
#include "arexx/ScriptProtocol.h"
#include "platform/Wait.h"

namespace vorlix {

namespace {

// A client that does not read its answer may hold the program this long
// without any progress before it is dropped.
constexpr int kAnswerStallMs = 5000;
// Bytes read from one client per wake-up; the rest waits for the next one.
constexpr size_t kReadChunk = 64 * 1024;
// Connections taken per wake-up, so a flood cannot hold the main loop.
constexpr int kAcceptsPerWake = 64;

struct Client {
    int fd = -1;
    ScriptRequestReader reader;
};

struct Port {
    int listenFd = -1;
    std::string name;
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<Client> clients;
};

Port port;
bool quitRequested = false;
bool serving = false;

sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

// Serialises port naming between instances of the same user, so two that
// start together cannot both take, or both replace, the same name.
class DirectoryLock {
public:
    explicit DirectoryLock(const std::string& dir)
        : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
        if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~DirectoryLock() {
        if (fd_ >= 0) close(fd_);
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_;
};

// True when nothing answers on the socket file at `path` and it is gone
// now (or was already); a live program's socket, or a file that is not a
// socket, stays.
bool RemoveStaleSocket(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISSOCK(st.st_mode)) return false;
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const sockaddr_un addr = SocketAddress(path);
    const int rc = connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    const int err = errno;
    close(probe);
    if (rc == 0) return false;          // a live program answers
    if (err == ENOENT) return true;     // gone meanwhile
    if (err != ECONNREFUSED) return false;  // e.g. a live program's full backlog
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

// A listening socket bound to `path`, or -1 when the name is taken or the
// socket cannot be made.
int ListenOn(const std::string& path) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        const sockaddr_un addr = SocketAddress(path);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
            if (listen(fd, SOMAXCONN) == 0) return fd;
            close(fd);
            unlink(path.c_str());
            return -1;
        }
        const int err = errno;
        close(fd);
        if (err != EADDRINUSE || !RemoveStaleSocket(path)) return -1;
    }
    return -1;
}

bool OpenPortNamed(const std::string& dir, const std::string& name) {
    const auto path = ScriptPortSocketPath(dir, name);
    if (!path) return false;
    const int fd = ListenOn(*path);
    if (fd < 0) return false;
    struct stat st {};
    if (stat(path->c_str(), &st) != 0) {
        close(fd);
        return false;
    }
    port.listenFd = fd;
    port.name = name;
    port.path = *path;
    port.device = st.st_dev;
    port.inode = st.st_ino;
    AddSignalSource(fd, SIG_SCRIPT);
    return true;
}

void AcceptClients() {
    for (int i = 0; i < kAcceptsPerWake; ++i) {
        const int fd = accept4(port.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        // The port runs the user's commands: only the user may send them.
        if (!ScriptPeerIsUser(fd, geteuid())) {
            close(fd);
            continue;
        }
        port.clients.push_back(Client{fd, {}});
        AddSignalSource(fd, SIG_SCRIPT);
    }
}

bool SendAnswer(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            const int ready = poll(&p, 1, kAnswerStallMs);
            if (ready > 0 || (ready < 0 && errno == EINTR)) continue;
        }
        return false;
    }
    return true;
}

ScriptAnswer LineTooLongAnswer() {
    ScriptAnswer answer;
    answer.rc = 10;
    answer.error = "Command line too long";
    return answer;
}

// Reads what the client sent and answers every complete request. False when
// the client is to be dropped.
bool ServeClient(Client& client) {
    static std::array<char, kReadChunk> buffer;
    const ssize_t n = recv(client.fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    const bool hungUp = n == 0;
    if (n > 0) {
        client.reader.Append(std::string_view(buffer.data(), static_cast<size_t>(n)));
    } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        return false;
    }
    std::string line;
    while (!quitRequested) {
        const auto next = client.reader.Next(line);
        if (next == ScriptRequestReader::Result::None) break;
        if (next == ScriptRequestReader::Result::TooLong) {
            SendAnswer(client.fd, EncodeScriptAnswer(LineTooLongAnswer()));
            return false;
        }
        if (!SendAnswer(client.fd, EncodeScriptAnswer(RunScriptCommand(line)))) return false;
    }
    return !hungUp;
}

void DropClient(size_t index) {
    const int fd = port.clients[index].fd;
    RemoveSignalSource(fd);
    close(fd);
    port.clients.erase(port.clients.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace

bool CreateScriptPort(std::string& portName) {
    CloseScriptPort();
    if (portName.empty()) portName = "VORLIX";
    if (portName.size() > kMaxScriptPortNameLength) portName.resize(kMaxScriptPortNameLength);
    if (!IsSafeScriptPortName(portName)) return false;

    const std::string dir = ScriptPortDirectory();
    if (!PrepareScriptPortDirectory(dir)) return false;
    const DirectoryLock lock(dir);
    if (!lock.Held()) return false;

    for (int n = 0; n <= 99; ++n) {
        const std::string name = n == 0 ? portName : portName + "." + std::to_string(n);
        if (OpenPortNamed(dir, name)) {
            portName = name;
            return true;
        }
    }
    return false;
}

void HandleScriptPort() {
    // Commands run one at a time; a handler's own waits never serve the port.
    if (serving || port.listenFd < 0) return;
    serving = true;
    AcceptClients();
    for (size_t i = 0; i < port.clients.size() && !quitRequested;) {
        if (ServeClient(port.clients[i])) {
            ++i;
        } else {
            DropClient(i);
        }
    }
    serving = false;
}

void CloseScriptPort() {
    while (!port.clients.empty()) DropClient(port.clients.size() - 1);
    if (port.listenFd >= 0) {
        RemoveSignalSource(port.listenFd);
        close(port.listenFd);
        // Another instance may have replaced a socket it found dead; only
        // our own file is removed.
        struct stat st {};
        if (lstat(port.path.c_str(), &st) == 0 && st.st_dev == port.device && st.st_ino == port.inode)
            unlink(port.path.c_str());
    }
    port = Port{};
}

const std::string& ScriptPortName() { return port.name; }

bool ScriptQuitRequested() { return quitRequested; }
void RequestScriptQuit() { quitRequested = true; }
void ClearScriptQuitRequest() { quitRequested = false; }

}  // namespace vorlix
