#pragma once
// From a site to a logged-in control connection.
#include <optional>
#include <string>
#include <string_view>

#include "ftp/Hookup.h"

namespace vorlix {

struct SiteNode;
class ControlConnection;

// Connects to `host` (or, with `proxy`, to the ProxyServer setting, telling
// the proxy "user@host" as user), logs in, marks the session connected and
// learns the remote directory. Ok when logged in, Failed on failure (also
// when the proxy is wanted and no ProxyServer is set: "Unknown host"),
// Cancelled when the user cancelled. `keyringSite` is asked for the
// password when the server wants one that `password` does not give.
ConnectResult OpenSession(ControlConnection& connection, std::string_view host, std::string_view user,
                          const std::optional<std::string>& password,
                          const std::optional<std::string>& account, int port, bool proxy,
                          SiteNode* keyringSite = nullptr);

// Connects to the site: anonymously (with the AnonymousPW setting or the
// generated default) when it has no login name or asks for anonymous
// logins, else with its login name and password. A connected session is
// ended first. Failed when the site has no address, else OpenSession's
// result.
ConnectResult ConnectSite(ControlConnection& connection, SiteNode& site);

// Whether the site's data connections are passive: its DataMode, or the
// PassiveMode setting when the site follows it.
bool SiteUsesPassive(const SiteNode& site);

}  // namespace vorlix
