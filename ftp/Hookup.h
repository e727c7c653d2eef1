#pragma once
// Reaching the server: host lookup, a connect that keeps the windows
// served while it waits, and the greeting.
#include <sys/socket.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace vorlix {

class ControlConnection;

// How long one address may take to answer a connect.
inline constexpr int kConnectTimeoutMs = 120000;

// Results of Hookup and of the session operations built on it.
enum class [[nodiscard]] ConnectResult : uint8_t {
    Ok = 0,
    Failed = 2,
    Cancelled = 3,
};

struct SocketAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
};

// Every address of `host` in the resolver's order, IPv4 and IPv6, with
// `port` filled in. A numeric address is taken as it is (officialHostName
// is the host as typed); a name is looked up with the log lines "Getting IPA
// for hostname." and "IPA obtained." (officialHostName is the resolver's
// canonical name). Empty when the lookup fails.
std::vector<SocketAddress> LookupHost(ControlConnection& connection, std::string_view host, uint16_t port);

// Connects to `host` and reads the greeting. Ok with the control socket
// set and keep-alive on, or with the control socket still closed after a
// break C or when the last address timed out (the login then fails with
// "Service not available."); Failed for an unknown host, an unreachable or
// refusing last address or a refusing greeting; Cancelled when the user
// cancelled in the connect window.
ConnectResult Hookup(ControlConnection& connection, std::string_view host, uint16_t port);

// Hookup without the lookup: tries `addresses` in order. An address that
// does not answer within the connect time limit, refuses or cannot be
// reached gives way to the next one.
ConnectResult HookupAddresses(ControlConnection& connection, const std::vector<SocketAddress>& addresses);

// Test hook: replaces the connect time limit (kConnectTimeoutMs restores).
void SetConnectTimeoutMs(int ms);

}  // namespace vorlix
