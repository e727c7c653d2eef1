#pragma once
// Host specifications of sites: a host, optionally followed by a blank and
// a port number or service name. An IPv6 address may stand in brackets,
// with its port after a colon ("[::1]:2121").
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

inline constexpr size_t kHostSpecMax = 259;

// Returns the host, or none when the
// specification is empty or only blanks. `port` comes in as the default
// and leaves as the port to use; an unknown service name is logged
// ("%s service unknown. Using %d.") and leaves it unchanged.
std::optional<std::string> ParseHostPort(std::string_view spec, int& port);

}  // namespace vorlix
