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

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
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

ScriptedServer::ScriptedServer(std::vector<ScriptStep> script) : script_(std::move(script)) {
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenFd_, 1) != 0)
        return;  // ConnectClient then fails
    socklen_t length = sizeof address;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
}

ScriptedServer::~ScriptedServer() {
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) close(listenFd_);
}

int ScriptedServer::ConnectClient() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(port_);
    if (fd < 0) return -1;
    if (port_ == 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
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
    if (!WaitReadable(listenFd_)) return;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    size_t linesHeard = 0;
    for (const ScriptStep& step : script_) {
        switch (step.kind) {
            case ScriptStep::Say:
                for (size_t sent = 0; sent < step.bytes.size();) {
                    const ssize_t n = send(fd, step.bytes.data() + sent, step.bytes.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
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
    while (ReadSome(fd)) {
    }
    close(fd);
}

}  // namespace vorlix::test
