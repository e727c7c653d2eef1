#pragma once
// The certificate fingerprints a user accepted, for connections that have
// no site-list entry to keep them (Settings::TrustedCertificates).
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/Settings.h"

namespace vorlix {

// Two fingerprints are the same when they differ only in letter case.
// An empty one is never the same as anything.
[[nodiscard]] bool SameFingerprint(std::string_view a, std::string_view b);

// The fingerprint trusted for `host` and `port` (host compared without
// letter case); unset when none.
[[nodiscard]] OptText FindTrustedCertificate(const TrustedCertificateList& list, std::string_view host, int32_t port);

// Trusts `fingerprint` for `host` and `port`, replacing what was trusted for
// them before. True when the settings changed: not for the fingerprint
// trusted already (letter case aside), nor for an empty host or
// fingerprint or a port outside 1..65535, which are not stored.
bool StoreTrustedCertificate(TrustedCertificateList& list, std::string_view host, int32_t port,
                             std::string_view fingerprint);

}  // namespace vorlix
