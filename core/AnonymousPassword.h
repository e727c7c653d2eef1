#pragma once
#include <optional>
#include <string>

namespace vorlix {
// "login@host" for anonymous logins, or none when the user id is 0, the
// user has no password-file entry, or the host name cannot be read.
std::optional<std::string> MakeDefaultAnonymousPassword();
}  // namespace vorlix
