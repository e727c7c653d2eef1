#pragma once
// What the protocol engine reads out of the server's replies around data
// connections.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorlix {

// The size in a preliminary reply that ends in "<digits> bytes).\r": the
// run of digits just before the last nine characters; 0 when there is none
// (or it does not fit 63 bits).
int64_t AnnouncedSize(std::string_view replyText);

// The port of a 229 reply: "(|||port|)" with any delimiter in place of '|'.
std::optional<uint16_t> ExtendedPassivePort(std::string_view replyText);

// The port of a 227 reply: the last two of six numbers "h1,h2,h3,h4,p1,p2".
// The address is deliberately not returned: data connections go to the
// control connection's peer only.
std::optional<uint16_t> PassivePort(std::string_view replyText);

}  // namespace vorlix
