/*
 * Resolves a host and tries each address with a non-blocking connect whose wait keeps serving
 * input signals; on the first success it reads the server greeting. Hookup does the lookup and
 * hands the list to HookupAddresses, which owns each attempt's socket through UniqueFd, so a
 * failed attempt closes its socket. ConnectOne starts the connect, and AwaitConnect waits up to
 * connectTimeoutMs, checking SO_ERROR and getpeername once the socket wakes. ReadGreeting clears
 * non-blocking mode, records the local address, adopts the descriptor, starts implicit TLS when
 * configured, and accepts only a greeting classed Complete or better.
 */
#include "ftp/Hookup.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "ftp/EngineHooks.h"
#include "ftp/ControlConnection.h"
#include "ftp/GetReply.h"
#include "ftp/ReplyTextAfter.h"
#include "ftp/SecureConnection.h"
#include "ftp/Socket.h"
#include "ftp/UserAbort.h"
#include "platform/CatalogTexts.h"
#include "platform/LogLine.h"
#include "platform/Wait.h"
#include "settings/SiteNode.h"

namespace vorlix {

namespace {

// Cap on the length of officialHostName; longer names are cut.
constexpr size_t kOfficialHostNameMax = 256;
// Kept at file scope so that SetConnectTimeoutMs changes every later attempt.
int connectTimeoutMs = kConnectTimeoutMs;

void SetPort(SocketAddress& entry, uint16_t port) {
    if (entry.address.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&entry.address)->sin6_port = htons(port);
    else
        reinterpret_cast<sockaddr_in*>(&entry.address)->sin_port = htons(port);
}

std::vector<SocketAddress> Resolve(const std::string& host, uint16_t port, int flags, std::string* canonicalName) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    std::vector<SocketAddress> addresses;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return addresses;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        // Only IPv4 and IPv6 entries that fit in sockaddr_storage are kept, so the memcpy below
        // cannot overrun.
        if ((a->ai_family != AF_INET && a->ai_family != AF_INET6) || a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        SocketAddress entry;
        std::memcpy(&entry.address, a->ai_addr, a->ai_addrlen);
        entry.length = a->ai_addrlen;
        SetPort(entry, port);
        addresses.push_back(entry);
    }
    // Only the first entry carries the canonical name. If it has none, the caller's value stays as
    // it was.
    if (canonicalName != nullptr && found != nullptr && found->ai_canonname != nullptr)
        *canonicalName = found->ai_canonname;
    freeaddrinfo(found);
    return addresses;
}

enum class Attempt { Connected, Failed, TimedOut, Broken, Cancelled };

struct AttemptResult {
    Attempt outcome = Attempt::Failed;
    int error = 0;  // errno of a failed attempt
};

bool SetNonBlocking(int fd, bool on) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) == 0;
}

// Waits for the connect in progress on `fd` while the windows, help and
// break C stay served; every wake-up for them starts a fresh time limit.
AttemptResult AwaitConnect(int fd) {
    for (;;) {
        // The entry is rebuilt on each pass, so readable, writable and exceptional flags set by an
        // earlier wake cannot carry over.
        WaitFd wait{.fd = fd, .wantRead = true, .wantWrite = true, .wantExcept = true};
        // An abort the user has already asked for ends the attempt before any wait.
        if (UserAbortRequested()) return {Attempt::Cancelled};
        const WaitResult woke = Wait(kOperationInputSignals | SIG_BREAK_C, std::span(&wait, 1), connectTimeoutMs);
        // Break C is checked before the windows are served, so it wins when both arrive together.
        if (woke.signals & SIG_BREAK_C) return {Attempt::Broken};
        if ((woke.signals & kOperationInputSignals) && ServeOperationWait(woke.signals & kOperationInputSignals))
            return {Attempt::Cancelled};
        if (wait.readable || wait.writable || wait.exceptional) {
            int error = 0;
            socklen_t length = sizeof error;
            // A finished non-blocking connect reports its outcome in SO_ERROR. If getsockopt
            // itself fails, its own errno becomes the failure.
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
            sockaddr_storage peer{};
            socklen_t peerLength = sizeof peer;
            // A second check: a socket that woke but has no peer is not connected, and the errno
            // from getpeername becomes the failure.
            if (error == 0 && getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) error = errno;
            if (error != 0) return {Attempt::Failed, error};
            return {Attempt::Connected};
        }
        // No signal and no socket event means the time limit ran out.
        if (woke.signals == 0) return {Attempt::TimedOut};
    }
}

AttemptResult ConnectOne(int fd, const SocketAddress& to) {
    if (!SetNonBlocking(fd, true)) return {Attempt::Failed, errno};
    // A connect can finish at once. EINPROGRESS means it goes on in the background and has to be
    // awaited.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&to.address), to.length) == 0) return {Attempt::Connected};
    if (errno != EINPROGRESS) return {Attempt::Failed, errno};
    return AwaitConnect(fd);
}

ConnectResult ReadGreeting(ControlConnection& c, UniqueFd fd) {
    socklen_t length = sizeof c.localControlAddress;
    // fd is still owned here, so an early return closes it. The non-blocking flag set for the
    // connect is cleared before the socket is adopted.
    if (!SetNonBlocking(fd.Get(), false) ||
        getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&c.localControlAddress), &length) != 0) {
        c.replyCode = -1;
        return ConnectResult::Failed;
    }
    // Adopting closes a socket left open by an earlier connection.
    c.controlSocket.Adopt(fd.Release());
    // Implicit TLS: even the greeting comes protected.
    if (c.tls.encryption == ENCRYPTION_IMPLICIT) {
        if (const ConnectResult secured = StartControlTls(c); secured != ConnectResult::Ok) return secured;
    }
    // A greeting classed beyond Complete is a refusal. Its last line is saved before CloseControl
    // so the failure can show it.
    if (c.GetReply(false) > ReplyClass::Complete) {
        const std::string refusal = LastReplyLine(c);
        c.CloseControl();
        c.replyCode = -1;
        c.ConnectFailed(ReplyTextAfter(c, ' ', GetString(MSG_SERVICE_NOT_AVAILABLE)), refusal);
        return ConnectResult::Failed;
    }
    const int on = 1;
    // The setsockopt result is not checked; if it fails, the connection goes on without
    // keep-alive.
    setsockopt(c.controlSocket.Fd(), SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    return ConnectResult::Ok;
}

}  // namespace

std::vector<SocketAddress> LookupHost(ControlConnection& c, std::string_view host, uint16_t port) {
    const std::string name(host);
    // A numeric address is tried first with AI_NUMERICHOST, so it needs no lookup and writes no
    // log lines.
    std::vector<SocketAddress> addresses = Resolve(name, port, AI_NUMERICHOST, nullptr);
    if (!addresses.empty()) {
        c.officialHostName = name.substr(0, kOfficialHostNameMax);
        return addresses;
    }
    LogLine(GetString(MSG_GETTING_IPA));
    // Starts as the typed name, so that name remains when the resolver gives no canonical one.
    std::string canonical = name;
    addresses = Resolve(name, port, AI_CANONNAME, &canonical);
    LogLine(GetString(MSG_IPA_OBTAINED));
    c.officialHostName = canonical.substr(0, kOfficialHostNameMax);
    return addresses;
}

ConnectResult Hookup(ControlConnection& c, std::string_view host, uint16_t port) {
    c.replyCode = 0;
    c.ClearConnectFailure();
    const std::vector<SocketAddress> addresses = LookupHost(c, host, port);
    if (addresses.empty()) {
        c.ConnectFailed(GetString(MSG_UNKNOWN_HOST));
        c.replyCode = -1;
        return ConnectResult::Failed;
    }
    return HookupAddresses(c, addresses);
}

ConnectResult HookupAddresses(ControlConnection& c, const std::vector<SocketAddress>& addresses) {
    c.replyCode = 0;
    AttemptResult last;
    for (const SocketAddress& address : addresses) {
        // SOCK_CLOEXEC keeps the socket out of child processes. Failing to create a socket ends
        // the whole hookup instead of moving on to the next address.
        UniqueFd fd(socket(address.address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!fd.Valid()) {
            c.replyCode = -1;
            return ConnectResult::Failed;
        }
        last = ConnectOne(fd.Get(), address);
        switch (last.outcome) {
            case Attempt::Connected:
                // fd moves into ReadGreeting, which adopts it only when the greeting steps
                // succeed.
                return ReadGreeting(c, std::move(fd));
            case Attempt::Broken:
                // A break C is not counted as a host failure: the result is Ok and no control
                // socket is set.
                c.ConnectBrokenOff();
                return ConnectResult::Ok;
            case Attempt::Cancelled:
                return ConnectResult::Cancelled;
            case Attempt::Failed:
            case Attempt::TimedOut:
                break;
        }
    }
    c.replyCode = -1;
    // Only the last attempt decides the result. With addresses A then B, A refused and B timed out
    // gives Ok with the timeout text.
    if (last.outcome == Attempt::TimedOut) {
        // The login that follows finds no connection and says so.
        c.ConnectFailed({}, GetString(MSG_CONNECTION_TIMED_OUT));
        return ConnectResult::Ok;
    }
    // An unreachable network or host shows the system error text; any other failure shows the
    // generic refused text. An empty address list leaves last at Failed with error 0, which also
    // gives the refused text.
    if (last.error != ENETUNREACH && last.error != EHOSTUNREACH)
        c.ConnectFailed(GetString(MSG_CONNECTION_REFUSED));
    else
        c.ConnectFailed({}, std::strerror(last.error));
    return ConnectResult::Failed;
}

void SetConnectTimeoutMs(int ms) { connectTimeoutMs = ms; }

}  // namespace vorlix
