/*
 * The constructor binds a listening socket to a free loopback port and starts a thread running
 * Run. Run accepts one client, plays the script steps in order and appends every byte it reads to
 * received_. Received and the destructor join that thread, so received_ is read by the test only
 * after Run has ended. Each wait for input goes through poll with kStepLimitMs, so a silent client
 * ends a step instead of hanging the test.
 */
#include "ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace vorlix::test {

namespace {

// A broken test must fail, not hang: no single step waits longer.
constexpr int kStepLimitMs = 10000;

// The loopback address of `family` with `port`.
sockaddr_storage Loopback(int family, int port, socklen_t& length) {
    // Zeroed storage keeps the fields not set below at zero.
    sockaddr_storage address{};
    if (family == AF_INET6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        v6->sin6_addr = in6addr_loopback;
        length = sizeof(sockaddr_in6);
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof(sockaddr_in);
    }
    return address;
}

bool WaitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, kStepLimitMs) == 1;
}

}  // namespace

ScriptStep Say(std::string bytes) { return {ScriptStep::Say, std::move(bytes), 0}; }
ScriptStep Hear() { return {ScriptStep::Hear, {}, 0}; }
ScriptStep Pause(int ms) { return {ScriptStep::Pause, {}, ms}; }
ScriptStep Hangup() { return {ScriptStep::Hangup, {}, 0}; }

ScriptedServer::ScriptedServer(std::vector<ScriptStep> script, int family)
    : script_(std::move(script)), family_(family) {
    listenFd_ = socket(family_, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    // Port 0 lets the kernel choose a free port. getsockname reads back the port it chose.
    sockaddr_storage address = Loopback(family_, 0, length);
    // On any failure port_ stays 0 and no thread starts, so ConnectClient returns -1 and Received
    // returns an empty string.
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listenFd_, 1) != 0)
        return;  // ConnectClient then fails
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);  // same place in both families
    // The thread starts only once port_ is known. Run uses this object's members, so it must be
    // joined before destruction.
    thread_ = std::thread([this] { Run(); });
}

ScriptedServer::~ScriptedServer() {
    // The join lasts until Run ends: the client closed, the script hung up, or a step ran into the
    // limit.
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) close(listenFd_);
}

int ScriptedServer::ConnectClient() {
    const int fd = socket(family_, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    const sockaddr_storage address = Loopback(family_, port_, length);
    if (fd < 0) return -1;
    // A port_ of 0 means the constructor failed to listen.
    if (port_ == 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

const std::string& ScriptedServer::Received() {
    if (thread_.joinable()) thread_.join();
    return received_;
}

// Appends what the client sent; false at its end of data (or after the
// step limit).
bool ScriptedServer::ReadSome(int fd) {
    // A wait that reaches the limit counts as end of data.
    if (!WaitReadable(fd)) return false;
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    received_.append(buffer, static_cast<size_t>(n));
    return true;
}

void ScriptedServer::DrainWithoutWaiting(int fd) {
    char buffer[4096];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) received_.append(buffer, static_cast<size_t>(n));
}

void ScriptedServer::Run() {
    // A client that does not connect within the limit ends Run before any step is played.
    if (!WaitReadable(listenFd_)) return;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    // Each Hear raises the count, then waits until received_ holds that many line feeds in all. If
    // "NOOP\r\nPWD\r\n" arrives in one read, the second Hear finds two already there and reads
    // nothing.
    size_t linesHeard = 0;
    for (const ScriptStep& step : script_) {
        switch (step.kind) {
            case ScriptStep::Say:
                // send may take only part of the chunk, so the loop resends the rest.
                for (size_t sent = 0; sent < step.bytes.size();) {
                    const ssize_t n = send(fd, step.bytes.data() + sent, step.bytes.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) {
                        // The client is gone: the rest of the script (its
                        // pauses above all) would only hold up the test.
                        close(fd);
                        return;
                    }
                    sent += static_cast<size_t>(n);
                }
                break;
            case ScriptStep::Hear:
                ++linesHeard;
                while (static_cast<size_t>(std::ranges::count(received_, '\n')) < linesHeard && ReadSome(fd)) {
                }
                break;
            case ScriptStep::Pause:
                std::this_thread::sleep_for(std::chrono::milliseconds(step.ms));
                break;
            case ScriptStep::Hangup:
                // Unread input would turn the close into a reset.
                DrainWithoutWaiting(fd);
                close(fd);
                return;
        }
    }
    // After the last step it keeps reading until the client closes or the limit passes, so
    // Received also holds what came after the last reply.
    while (ReadSome(fd)) {
    }
    close(fd);
}

}  // namespace vorlix::test
