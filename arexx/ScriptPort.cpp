#include "arexx/ScriptPort.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "arexx/ScriptClient.h"
#include "arexx/ScriptCommands.h"
#include "arexx/ScriptPortPath.h"
#include "arexx/ScriptProtocol.h"
#include "platform/UniqueFd.h"
#include "platform/Wait.h"

namespace vorlix {

namespace {

using Clock = std::chrono::steady_clock;

// Connections taken per wake-up, so a flood cannot hold the main loop.
constexpr int kAcceptsPerWake = 64;
// Requests run for one client per wake-up; the port wakes again at once
// for the rest, so the window and other clients are served in between.
constexpr int kRequestsPerWake = 16;
// How long the listening socket rests when no descriptor is left for a new
// connection; the connections wait in the backlog meanwhile.
constexpr int kAcceptPauseMs = 250;

struct Port {
    UniqueFd listenFd;
    std::string name;
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<std::unique_ptr<ScriptClient>> clients;
    std::optional<Clock::time_point> acceptPausedUntil;
};

Port port;
bool quitRequested = false;
bool serving = false;
int stallMs = kScriptClientStallMs;

sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

bool Fail(const std::string& why) {
    std::fprintf(stderr, "vorlix: cannot open the scripting port: %s\n", why.c_str());
    return false;
}

// Serialises port naming between instances of the same user, so two that
// start together cannot both take, or both replace, the same name.
class DirectoryLock {
public:
    explicit DirectoryLock(const std::string& dir)
        : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
        if (fd_.Valid() && flock(fd_.Get(), LOCK_EX) != 0) fd_.Reset();
    }
    bool Held() const { return fd_.Valid(); }

private:
    UniqueFd fd_;
};

// True when nothing answers on the socket file at `path` and it is gone
// now (or was already); a live program's socket, or a file that is not a
// socket, stays.
bool RemoveStaleSocket(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISSOCK(st.st_mode)) return false;
    UniqueFd probe(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!probe.Valid()) return false;
    const sockaddr_un addr = SocketAddress(path);
    const int rc = connect(probe.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    const int err = errno;
    probe.Reset();
    if (rc == 0) return false;          // a live program answers
    if (err == ENOENT) return true;     // gone meanwhile
    if (err != ECONNREFUSED) return false;  // e.g. a live program's full backlog
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

// A listening socket bound to `path`; none when the name is taken, or with
// the reason in `error` when the socket cannot be made.
UniqueFd ListenOn(const std::string& path, std::string& error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!fd.Valid()) {
            error = std::string("socket: ") + std::strerror(errno);
            return {};
        }
        const sockaddr_un addr = SocketAddress(path);
        if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
            if (listen(fd.Get(), SOMAXCONN) == 0) return fd;
            error = path + ": " + std::strerror(errno);
            fd.Reset();
            unlink(path.c_str());
            return {};
        }
        const int err = errno;
        fd.Reset();
        if (err != EADDRINUSE) {
            error = path + ": " + std::strerror(err);
            return {};
        }
        if (!RemoveStaleSocket(path)) return {};
    }
    return {};
}

// False when the name is taken, or with the reason in `error` when the port
// cannot be made at all.
bool OpenPortNamed(const std::string& dir, const std::string& name, std::string& error) {
    const auto path = ScriptPortSocketPath(dir, name);
    if (!path) {
        error = "the socket path " + dir + "/" + name + " is too long (at most " +
                std::to_string(sizeof(sockaddr_un::sun_path) - 1) + " bytes)";
        return false;
    }
    UniqueFd fd = ListenOn(*path, error);
    if (!fd.Valid()) return false;
    struct stat st {};
    if (stat(path->c_str(), &st) != 0) {
        error = *path + ": " + std::strerror(errno);
        return false;
    }
    port.listenFd = std::move(fd);
    port.name = name;
    port.path = *path;
    port.device = st.st_dev;
    port.inode = st.st_ino;
    AddSignalSource(port.listenFd.Get(), SIG_SCRIPT);
    return true;
}

// Watches the listening socket again once its rest is over.
void ResumeAcceptingWhenRested() {
    if (port.acceptPausedUntil && Clock::now() >= *port.acceptPausedUntil) {
        port.acceptPausedUntil.reset();
        WatchSignalSource(port.listenFd.Get(), SOURCE_READABLE);
    }
}

void RefuseClient(UniqueFd fd) {
    ScriptAnswer answer;
    answer.rc = 10;
    answer.error = "Too many clients on the scripting port; try again later";
    const std::string data = EncodeScriptAnswer(answer);
    // A fresh socket has room for these few bytes; if not, closing says enough.
    [[maybe_unused]] const ssize_t n = send(fd.Get(), data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void AcceptClients() {
    if (port.acceptPausedUntil) return;
    for (int i = 0; i < kAcceptsPerWake; ++i) {
        UniqueFd fd(accept4(port.listenFd.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.Valid()) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // The backlog stays readable while no descriptor is left to take
            // it: rest instead of waking at once again.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                port.acceptPausedUntil = Clock::now() + std::chrono::milliseconds(kAcceptPauseMs);
                WatchSignalSource(port.listenFd.Get(), 0);
            }
            return;
        }
        // The port runs the user's commands: only the user may send them.
        if (!ScriptPeerIsUser(fd.Get(), geteuid())) continue;
        if (port.clients.size() >= kMaxScriptClients) {
            RefuseClient(std::move(fd));
            continue;
        }
        port.clients.push_back(std::make_unique<ScriptClient>(std::move(fd)));
        AddSignalSource(port.clients.back()->fd(), SIG_SCRIPT);
    }
}

size_t QueuedForAllClients() {
    size_t total = 0;
    for (const auto& c : port.clients) total += c->QueuedBytes();
    return total;
}

ScriptAnswer LineTooLongAnswer() {
    ScriptAnswer answer;
    answer.rc = 10;
    answer.error = "Command line too long";
    return answer;
}

// What became of a client in one turn.
struct Turn {
    bool keep = true;
    bool requestsLeft = false;  // complete requests wait for the next turn
};

// Writes what the client takes, runs the requests it sent and reads more
// once those are done, never waiting for it. Reading only then keeps what
// it sends from piling up here.
Turn ServeClient(ScriptClient& client) {
    if (!client.Flush()) return {.keep = false};
    // Answers go out in the order asked: the next request waits for a
    // streamed answer to end.
    if (client.Streaming()) return {};
    bool received = false;
    std::string line;
    for (int n = 0; n < kRequestsPerWake;) {
        if (quitRequested) return {};
        const auto next = client.NextRequest(line);
        if (next == ScriptRequestReader::Result::None) {
            if (!received && !client.HungUp()) {
                if (!client.Receive()) return {.keep = false};
                received = true;
                continue;
            }
            // Nothing more will come from a client that hung up: keep it
            // only for what it is owed.
            return {.keep = !client.HungUp() || client.QueuedBytes() > 0};
        }
        // A client that sends requests but does not take the answers.
        if (client.QueuedBytes() > kMaxScriptClientQueue || QueuedForAllClients() > kMaxScriptQueuedTotal)
            return {.keep = false};
        if (next == ScriptRequestReader::Result::TooLong) {
            // The answer may still go out; nothing after it is read.
            client.QueueAnswer(EncodeScriptAnswer(LineTooLongAnswer()));
            return {.keep = false};
        }
        if (!client.QueueAnswer(RunScriptCommand(line))) return {.keep = false};
        if (client.Streaming()) return {};
        ++n;
    }
    return {.requestsLeft = true};
}

// A client with requests in hand is not read from until they are run, so
// its bytes cannot pile up; one with answers owed is woken by room to write.
void WatchClient(const ScriptClient& client, bool requestsLeft) {
    uint32_t events = 0;
    if (!requestsLeft && !client.HungUp() && !client.Streaming()) events |= SOURCE_READABLE;
    if (client.QueuedBytes() > 0) events |= SOURCE_WRITABLE;
    WatchSignalSource(client.fd(), events);
}

bool Stalled(const ScriptClient& client, Clock::time_point now) {
    const bool owes = client.QueuedBytes() > 0 || client.HoldsPartialRequest();
    return owes && now - client.LastProgress() >= std::chrono::milliseconds(stallMs);
}

void DropClient(size_t index) {
    RemoveSignalSource(port.clients[index]->fd());
    port.clients.erase(port.clients.begin() + static_cast<std::ptrdiff_t>(index));
}

// The port must look again without any descriptor waking it: for requests
// left over, at the end of the listening socket's rest, and when a client
// that owes bytes reaches the stall limit.
void SetNextLook(bool requestsLeft) {
    std::optional<Clock::time_point> next;
    const auto consider = [&next](Clock::time_point t) {
        if (!next || t < *next) next = t;
    };
    const auto now = Clock::now();
    if (requestsLeft) consider(now);
    if (port.acceptPausedUntil) consider(*port.acceptPausedUntil);
    for (const auto& c : port.clients) {
        if (c->QueuedBytes() > 0 || c->HoldsPartialRequest())
            consider(c->LastProgress() + std::chrono::milliseconds(stallMs));
    }
    if (!next) {
        SetSignalAlarm(SIG_SCRIPT, -1);
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now);
    SetSignalAlarm(SIG_SCRIPT, static_cast<int>(std::max<int64_t>(0, wait.count())));
}

}  // namespace

bool CreateScriptPort(std::string& portName) {
    CloseScriptPort();
    if (portName.empty()) portName = "VORLIX";
    if (portName.size() > kMaxScriptPortNameLength)
        return Fail("the port name is longer than " + std::to_string(kMaxScriptPortNameLength) + " characters");
    if (!IsSafeScriptPortName(portName)) return Fail("not a usable port name: " + portName);

    const std::string dir = ScriptPortDirectory();
    std::string problem;
    if (!PrepareScriptPortDirectory(dir, problem)) return Fail("the socket folder " + dir + " is refused: " + problem);
    const DirectoryLock lock(dir);
    if (!lock.Held()) return Fail("cannot lock the socket folder " + dir + ": " + std::strerror(errno));

    for (int n = 0; n <= 99; ++n) {
        const std::string name = n == 0 ? portName : portName + "." + std::to_string(n);
        std::string error;
        if (OpenPortNamed(dir, name, error)) {
            portName = name;
            return true;
        }
        if (!error.empty()) return Fail(error);
    }
    return Fail("the names " + portName + " and " + portName + ".1 to " + portName + ".99 are all taken");
}

void HandleScriptPort() {
    // Commands run one at a time; a handler's own waits never serve the port.
    if (serving || !port.listenFd.Valid()) return;
    serving = true;
    ResumeAcceptingWhenRested();
    AcceptClients();
    bool requestsLeft = false;
    const auto now = Clock::now();
    for (size_t i = 0; i < port.clients.size();) {
        ScriptClient& client = *port.clients[i];
        // After QUIT no further command runs; answers still go out.
        const Turn turn = quitRequested ? Turn{.keep = client.Flush()} : ServeClient(client);
        if (!turn.keep || Stalled(client, now)) {
            DropClient(i);
            continue;
        }
        WatchClient(client, turn.requestsLeft);
        requestsLeft = requestsLeft || turn.requestsLeft;
        ++i;
    }
    SetNextLook(requestsLeft);
    serving = false;
}

void CloseScriptPort() {
    while (!port.clients.empty()) DropClient(port.clients.size() - 1);
    SetSignalAlarm(SIG_SCRIPT, -1);
    if (port.listenFd.Valid()) {
        RemoveSignalSource(port.listenFd.Get());
        port.listenFd.Reset();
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

void SetScriptClientStallMs(int ms) { stallMs = ms; }

}  // namespace vorlix
