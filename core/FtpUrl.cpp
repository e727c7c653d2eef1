#include "core/FtpUrl.h"

#include "platform/AsciiText.h"

namespace vorlix {

namespace {

std::string Bounded(std::string_view text, size_t max) { return std::string(text.substr(0, max)); }

struct Scheme {
    std::string_view prefix;
    uint8_t encryption;
};
constexpr Scheme kSchemes[] = {
    {"ftp://", ENCRYPTION_WHEN_OFFERED},
    {"ftpes://", ENCRYPTION_REQUIRED},
    {"ftps://", ENCRYPTION_IMPLICIT},
};

}  // namespace

FtpUrl ParseFtpUrl(std::string_view text) {
    FtpUrl url;
    for (const Scheme& scheme : kSchemes) {
        if (text.size() < scheme.prefix.size() ||
            !EqualsIgnoringAsciiCase(text.substr(0, scheme.prefix.size()), scheme.prefix))
            continue;
        text.remove_prefix(scheme.prefix.size());
        url.encryption = scheme.encryption;
        break;
    }

    // There is no password part: a ":" before the "@" stays in the user.
    if (const size_t at = text.find('@'); at != std::string_view::npos) {
        url.user = Bounded(text.substr(0, at), kUrlUserMax);
        text.remove_prefix(at + 1);
    }

    size_t hostEnd;
    if (const size_t close = text.find(']'); text.starts_with('[') && close != std::string_view::npos) {
        // An IPv6 address: its colons are not the port's.
        url.host = Bounded(text.substr(1, close - 1), kUrlHostMax);
        hostEnd = close + 1 < text.size() ? close + 1 : std::string_view::npos;
    } else {
        hostEnd = text.find_first_of(":/");
        url.host = Bounded(text.substr(0, hostEnd), kUrlHostMax);
    }
    if (hostEnd == std::string_view::npos) return url;

    std::string_view rest = text.substr(hostEnd + 1);
    if (text[hostEnd] == ':') {
        size_t digits = 0;
        long value = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
            // Saturate: a port beyond 65535 cannot be meant and must not overflow.
            if (value <= 65535) value = value * 10 + (rest[digits] - '0');
            ++digits;
        }
        url.port = value > 65535 ? 0 : static_cast<int>(value);
        // The character after the digits (normally "/") is skipped.
        rest.remove_prefix(digits < rest.size() ? digits + 1 : digits);
    }
    url.path = Bounded(rest, kUrlPathMax);
    return url;
}

}  // namespace vorlix
