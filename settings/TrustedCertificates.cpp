#include "settings/TrustedCertificates.h"

#include <algorithm>
#include <cctype>

namespace vorlix {

namespace {

constexpr int32_t kHighestPort = 65535;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool SameFingerprint(std::string_view a, std::string_view b) { return !a.empty() && SameIgnoringCase(a, b); }

OptText FindTrustedCertificate(const Settings& s, std::string_view host, int32_t port) {
    for (const TrustedServerCertificate& entry : s.TrustedCertificates)
        if (entry.port == port && SameIgnoringCase(entry.host, host)) return entry.fingerprint;
    return std::nullopt;
}

bool StoreTrustedCertificate(Settings& s, std::string_view host, int32_t port, std::string_view fingerprint) {
    // Such an entry could never be asked for; the settings file drops it.
    if (host.empty() || fingerprint.empty() || port < 1 || port > kHighestPort) return false;
    for (TrustedServerCertificate& entry : s.TrustedCertificates) {
        if (entry.port != port || !SameIgnoringCase(entry.host, host)) continue;
        if (SameFingerprint(entry.fingerprint, fingerprint)) return false;
        entry.fingerprint = fingerprint;
        return true;
    }
    s.TrustedCertificates.push_back({std::string(host), port, std::string(fingerprint)});
    return true;
}

}  // namespace vorlix
