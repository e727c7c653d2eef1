#pragma once
// Logging in on a freshly connected control connection.
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

struct SiteNode;
class ControlConnection;

// Sends USER, then PASS and ACCT as the server asks for them. Without a
// password, the keyring is asked first when `keyringSite` is given, then
// the user (unless quiet); a cancelled request sends an empty PASS. A
// refused login is logged and ends the session. Returns 1 when logged in,
// 0 when not.
int Login(ControlConnection& connection, std::string_view user, std::optional<std::string> password,
          const std::optional<std::string>& account, SiteNode* keyringSite = nullptr);

}  // namespace vorlix
