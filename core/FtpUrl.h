#pragma once
// FTP addresses: [scheme://][user@]host[:port][/path], where host may be
// an IPv6 address in brackets ("[::1]:2121"); it is kept without them. The
// scheme (letter case ignored) says how the connection is protected:
// "ftp://" or none as a site's default, "ftpes://" explicit TLS required,
// "ftps://" implicit TLS.
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/SiteNode.h"

namespace vorlix {

inline constexpr size_t kUrlUserMax = 29;
inline constexpr size_t kUrlHostMax = 99;
inline constexpr size_t kUrlPathMax = 254;

struct FtpUrl {
    std::string user;  // at most 29 characters, empty when none
    std::string host;  // at most 99 characters
    std::string path;  // at most 254 characters, empty when none
    int port = 0;      // 0 when the address has none
    uint8_t encryption = ENCRYPTION_WHEN_OFFERED;  // EncryptionValue
};

// Longer parts are cut to their bounds.
FtpUrl ParseFtpUrl(std::string_view text);

}  // namespace vorlix
