#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "ftp/ControlConnection.h"
#include "ftp/DataReplies.h"
#include "ftp/EngineHooks.h"
#include "ftp/SecureConnection.h"
#include "ftp/UserAbort.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/LogLine.h"
#include "platform/Wait.h"

namespace vorlix {

namespace {

using Clock = std::chrono::steady_clock;

bool LocalAddress(int fd, sockaddr_storage& address) {
    socklen_t length = sizeof address;
    return getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
}

bool PeerAddress(int fd, sockaddr_storage& address) {
    socklen_t length = sizeof address;
    return getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
}

socklen_t AddressLength(const sockaddr_storage& address) {
    return address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

uint16_t PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

void SetPort(sockaddr_storage& address, uint16_t port) {
    if (address.ss_family == AF_INET6) {
        reinterpret_cast<sockaddr_in6&>(address).sin6_port = htons(port);
    } else {
        reinterpret_cast<sockaddr_in&>(address).sin_port = htons(port);
    }
}

// The host part as IPv6 bytes, IPv4 addresses mapped, so that both
// families of the same host compare equal.
in6_addr HostOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET6) return reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
    in6_addr mapped{};
    mapped.s6_addr[10] = 0xff;
    mapped.s6_addr[11] = 0xff;
    std::memcpy(&mapped.s6_addr[12], &reinterpret_cast<const sockaddr_in&>(address).sin_addr, 4);
    return mapped;
}

bool SameHost(const sockaddr_storage& a, const sockaddr_storage& b) {
    const in6_addr x = HostOf(a);
    const in6_addr y = HostOf(b);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

// Segments of 16 KiB of data (TCP timestamps take 12 bytes of each) for
// what we send. On loopback a segment otherwise carries 65483 bytes, so a
// server that writes each read to its file as it comes writes at offsets
// that are not page multiples, and its file system pays for that: on ext4,
// writing and closing 1 GiB that way took 0.68 s instead of 0.38 s. Across
// a real network the path's segments are smaller anyway, so this changes
// nothing.
constexpr int kSendSegment = (16 << 10) + 12;

int NewSocket(int family, DataFlow flow) {
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Set before the connection exists: the segment size is agreed on then.
    if (fd >= 0 && flow == DataFlow::ToServer)
        setsockopt(fd, IPPROTO_TCP, TCP_MAXSEG, &kSendSegment, sizeof kSendSegment);
    return fd;
}

// PORT with the four address bytes and two port bytes, or EPRT for IPv6.
ReplyClass AnnounceAddress(ControlConnection& c, const sockaddr_storage& address) {
    const uint16_t port = PortOf(address);
    if (address.ss_family == AF_INET6) {
        char text[INET6_ADDRSTRLEN];
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
        return c.Command("EPRT |2|%s|%u|", text, static_cast<unsigned>(port));
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(&reinterpret_cast<const sockaddr_in&>(address).sin_addr);
    return c.Command("PORT %d,%d,%d,%d,%d,%d", bytes[0], bytes[1], bytes[2], bytes[3], port >> 8, port & 0xff);
}

bool FailActive(ControlConnection& c, bool fellBack) {
    c.dataSocket.Close();
    if (fellBack) c.usePort = 1;
    return false;
}

bool InitActive(ControlConnection& c, DataFlow flow) {
    bool fellBack = false;
    for (;;) {
        sockaddr_storage address{};
        if (!LocalAddress(c.controlSocket.Fd(), address)) return FailActive(c, fellBack);
        if (c.usePort != 0) SetPort(address, 0);
        c.dataSocket.Adopt(NewSocket(address.ss_family, flow));
        if (!c.dataSocket.IsOpen()) return FailActive(c, fellBack);
        const int data = c.dataSocket.Fd();
        if (c.usePort == 0) {
            // The default data port is the control connection's own port;
            // both sockets must allow the address to be shared.
            const int on = 1;
            if (setsockopt(data, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
                setsockopt(c.controlSocket.Fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
                return FailActive(c, fellBack);
        }
        socklen_t length = AddressLength(address);
        if (bind(data, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            getsockname(data, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return FailActive(c, fellBack);
        listen(data, 1);
        if (c.usePort == 0) break;
        const ReplyClass cls = AnnounceAddress(c, address);
        if (cls == ReplyClass::Permanent && c.usePort == -1) {
            c.usePort = 0;
            fellBack = true;
            continue;
        }
        if (cls == ReplyClass::Complete) return true;
        c.dataSocket.Close();
        return false;
    }
    if (fellBack) c.usePort = 1;
    return true;
}

// The port for a passive connection: EPSV, or PASV once EPSV was refused.
// `refused` is set when the server refused both.
std::optional<uint16_t> PassiveDataPort(ControlConnection& c, bool& refused) {
    refused = false;
    if (!c.epsvRefused) {
        const ReplyClass cls = c.Command("EPSV");
        if (cls == ReplyClass::Complete) return ExtendedPassivePort(c.replyText);
        if (cls != ReplyClass::Permanent) return std::nullopt;
        c.epsvRefused = true;
    }
    const ReplyClass cls = c.Command("PASV");
    if (cls == ReplyClass::Complete) return PassivePort(c.replyText);
    refused = cls == ReplyClass::Permanent;
    return std::nullopt;
}

bool InitPassive(ControlConnection& c, DataFlow flow) {
    c.dataSocket.Close();
    bool refused = false;
    const std::optional<uint16_t> port = PassiveDataPort(c, refused);
    if (refused) {
        // A server without passive mode may still connect back; the rest
        // of the session goes straight to PORT.
        c.passive = false;
        LogLine(GetString(MSG_PASSIVE_REFUSED_USING_PORT));
        return InitActive(c, flow);
    }
    sockaddr_storage server{};
    if (!port || !PeerAddress(c.controlSocket.Fd(), server)) return false;
    SetPort(server, *port);
    c.dataSocket.Adopt(NewSocket(server.ss_family, flow));
    if (!c.dataSocket.IsOpen()) return false;
    if (connect(c.dataSocket.Fd(), reinterpret_cast<sockaddr*>(&server), AddressLength(server)) != 0 &&
        errno != EINPROGRESS) {
        c.dataSocket.Close();
        return false;
    }
    return true;
}

// Waits for `fd` to become readable (or writable) within the time limit
// `deadline`, while the windows stay served. False on break C, the user's
// abort or time-out; the caller's abort path then ends the transfer with
// ABOR, which keeps the session.
bool WaitReady(int fd, bool write, Clock::time_point deadline) {
    for (;;) {
        if (UserAbortRequested()) return false;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        WaitFd wait{.fd = fd, .wantRead = !write, .wantWrite = write};
        const WaitResult result =
            Wait(SIG_BREAK_C | kOperationInputSignals, std::span(&wait, 1), static_cast<int>(left.count()));
        if ((result.signals & SIG_BREAK_C) ||
            ((result.signals & kOperationInputSignals) && ServeOperationWait(result.signals & kOperationInputSignals)))
            return false;
        if (wait.readable || wait.writable || wait.exceptional) return true;
        if (result.signals == 0) return false;
    }
}

bool AcceptActive(ControlConnection& c, Clock::time_point deadline) {
    sockaddr_storage server{};
    if (!PeerAddress(c.controlSocket.Fd(), server)) return false;
    for (;;) {
        if (!WaitReady(c.dataSocket.Fd(), false, deadline)) return false;
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        UniqueFd accepted(accept4(c.dataSocket.Fd(), reinterpret_cast<sockaddr*>(&peer), &length,
                                  SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!accepted.Valid()) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED) continue;
            return false;
        }
        // Anyone who finds the port could otherwise feed us a file or read
        // an upload.
        if (!SameHost(peer, server)) continue;
        c.dataSocket.Adopt(accepted.Release());
        return true;
    }
}

bool AcceptPassive(ControlConnection& c, Clock::time_point deadline) {
    if (!WaitReady(c.dataSocket.Fd(), true, deadline)) return false;
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(c.dataSocket.Fd(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

}  // namespace

bool ControlConnection::InitDataConnection(DataFlow flow) {
    return passive ? InitPassive(*this, flow) : InitActive(*this, flow);
}

bool ControlConnection::AcceptDataConnection() {
    if (!dataSocket.IsOpen()) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ReplyTimeoutMs());
    if (!(passive ? AcceptPassive(*this, deadline) : AcceptActive(*this, deadline))) {
        dataSocket.Close();
        return false;
    }
    // Urgent data stays in line with the rest.
    const int on = 1;
    setsockopt(dataSocket.Fd(), SOL_SOCKET, SO_OOBINLINE, &on, sizeof on);
    if (tls.data && !StartDataTls(*this)) {
        dataSocket.Close();
        return false;
    }
    return true;
}

void ControlConnection::CloseDataSocket() { dataSocket.ShutDownAndClose(); }

ReplyClass ControlConnection::CloseDataAndReply() {
    CloseDataSocket();
    return GetReply(false);
}

}  // namespace vorlix
