/*
 * Keeps at most one fingerprint per host and port in a plain list, comparing hosts and
 * fingerprints without regard to letter case. StoreTrustedCertificate updates a matching entry in
 * place, and FindTrustedCertificate returns the first match.
 */
#include "settings/TrustedCertificates.h"

#include "platform/AsciiText.h"

namespace vorlix {

namespace {

constexpr int32_t kHighestPort = 65535;

}  // namespace

bool SameFingerprint(std::string_view a, std::string_view b) { return !a.empty() && EqualsIgnoringAsciiCase(a, b); }

OptText FindTrustedCertificate(const TrustedCertificateList& list, std::string_view host, int32_t port) {
    for (const TrustedServerCertificate& entry : list)
        if (entry.port == port && EqualsIgnoringAsciiCase(entry.host, host)) return entry.fingerprint;
    return std::nullopt;
}

bool StoreTrustedCertificate(TrustedCertificateList& list, std::string_view host, int32_t port,
                             std::string_view fingerprint) {
    // Such an entry could never be asked for; the settings file drops it.
    if (host.empty() || fingerprint.empty() || port < 1 || port > kHighestPort) return false;
    for (TrustedServerCertificate& entry : list) {
        if (entry.port != port || !EqualsIgnoringAsciiCase(entry.host, host)) continue;
        // For the same host and port, trusting "AB:CD" where "ab:cd" is stored changes nothing and
        // gives false; a different fingerprint replaces the stored one and gives true.
        if (SameFingerprint(entry.fingerprint, fingerprint)) return false;
        entry.fingerprint = fingerprint;
        return true;
    }
    list.push_back({std::string(host), port, std::string(fingerprint)});
    return true;
}

}  // namespace vorlix
