#pragma once
// What scripts set up for the next connect. The host, remote directory,
// port, local drawer and site-list name are the session's own fields
// (SessionRemote(), sessionState); the login, the proxy choice and the
// encryption are kept here, and so is the site that SITE picked while a
// connection was open.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/SiteNode.h"

namespace vorlix {

inline constexpr size_t kScriptUserNameMax = 29;
inline constexpr size_t kScriptPasswordMax = 29;
// LCD keeps this much of its drawer.
inline constexpr size_t kScriptLcdDirMax = 100;

struct ScriptLogin {
    std::string userName;  // empty: an anonymous login
    std::string password;
    bool useProxy = false;
    uint8_t encryption = ENCRYPTION_WHEN_OFFERED;  // EncryptionValue
    // The fingerprint trusted for the site SITE took the parameters from;
    // a new HOST forgets it.
    std::string trustedCertificate;
};

extern ScriptLogin scriptLogin;
// A copy of the site SITE chose while connected; no SiteName while none.
extern SiteNode pendingSite;

// The first `max` characters of `text`.
std::string CutTo(std::string_view text, size_t max);

// Setters of the connection parameters; each cuts its value to its limit.
void SetScriptHost(std::string_view host);
void SetScriptSiteListName(std::string_view name);
void SetScriptRemoteDir(std::string_view dir);
void SetScriptLocalDir(std::string_view dir);
void SetScriptUserName(std::string_view name);
void SetScriptPassword(std::string_view password);

// The port a SETATTR PORT value gives: the decimal number it begins with;
// none when it does not begin with a digit. Values beyond any port are
// held at 65536 so that the connect refuses them.
std::optional<int> ScriptPortValue(std::string_view text);

// The encryption a SETATTR ENCRYPTION value asks for: the decimal number
// it begins with, when that is an EncryptionValue; none otherwise.
std::optional<uint8_t> ScriptEncryptionValue(std::string_view text);

// The quiet flag a SETATTR QUIET value asks for: on for a value beginning
// with "TRUE", off for "FALSE" (letter case ignored), none otherwise.
std::optional<bool> ScriptQuietValue(std::string_view text);

// The connection parameters from the site-list entry `site`: its name,
// address, directories, login, proxy choice, port, encryption and trusted
// certificate. A site without a local drawer empties localDir, or with
// `keepLocalDir` leaves it.
void TakeScriptParametersFrom(const SiteNode& site, bool keepLocalDir);

// The site a scripted CONNECT logs in to, built from the parameters; zero
// in every other field (UNIX listings, no Aminet mode, no remembered
// directory). Port 0 (none set) becomes kImplicitTlsPort for implicit TLS
// and `defaultPort` otherwise.
SiteNode ScriptConnectSite(int defaultPort);

// A text argument that would split the command line it is sent in.
bool HoldsLineBreak(std::string_view text);

}  // namespace vorlix
