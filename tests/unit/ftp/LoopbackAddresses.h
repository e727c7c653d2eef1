#pragma once
// Loopback addresses that behave like the hosts a connect meets: one that
// never answers, one that refuses.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "ftp/Hookup.h"

namespace vorlix::test {

inline SocketAddress Ipv4(const char* address, int port) {
    SocketAddress entry;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&entry.address);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address, &v4->sin_addr);
    entry.length = sizeof(sockaddr_in);
    return entry;
}

// A port of 127.0.0.1 that nobody listens on (taken and given back).
inline int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    SocketAddress any = Ipv4("127.0.0.1", 0);
    bind(fd, reinterpret_cast<sockaddr*>(&any.address), any.length);
    socklen_t length = any.length;
    getsockname(fd, reinterpret_cast<sockaddr*>(&any.address), &length);
    close(fd);
    return ntohs(reinterpret_cast<sockaddr_in*>(&any.address)->sin_port);
}

// A listener that never accepts. With its queue full the kernel drops
// further connection requests, so a connect to it waits until it gives up;
// otherwise the kernel completes the connection and nobody ever speaks.
class SilentListener {
public:
    enum Queue { Full, Open };
    explicit SilentListener(Queue queue = Full) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        SocketAddress address = Ipv4("127.0.0.1", 0);
        bind(listener_, reinterpret_cast<sockaddr*>(&address.address), address.length);
        listen(listener_, queue == Full ? 0 : 8);
        socklen_t length = address.length;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address.address), &length);
        port_ = ntohs(reinterpret_cast<sockaddr_in*>(&address.address)->sin_port);
        for (int i = 0; queue == Full && i < 3; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            connect(fd, reinterpret_cast<sockaddr*>(&address.address), address.length);
            fillers_.push_back(fd);
        }
    }
    ~SilentListener() {
        for (const int fd : fillers_) close(fd);
        close(listener_);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

}  // namespace vorlix::test
