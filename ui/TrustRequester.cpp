#include "ui/TrustRequester.h"

#include <string>

#include "ftp/TlsPeer.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "ui/Requesters.h"

namespace vorlix {

namespace {

// The buttons' numbers, as "Trust always|Once|Cancel" has them.
constexpr int kTrustAlways = 1;
constexpr int kTrustOnce = 2;
// Counted from the left: a Return pressed without reading connects to nothing.
constexpr size_t kCancelPosition = 2;

}  // namespace

TrustAnswer AskTrustRequester(const TlsPeer& peer, std::string_view host, std::string_view why) {
    const std::string body =
        FormatText(GetString(MSG_TLS_TRUST_BODY), std::string(host).c_str(), std::string(why).c_str(),
                   peer.subject.c_str(), peer.issuer.c_str(), peer.notBefore.c_str(), peer.notAfter.c_str(),
                   peer.fingerprint.c_str());
    switch (ChoiceRequest(GetString(MSG_TLS_TRUST_TITLE), body, GetString(MSG_TLS_TRUST_BUTTONS),
                          RequestImage::Warning, kCancelPosition)) {
        case kTrustAlways: return TrustAnswer::Always;
        case kTrustOnce: return TrustAnswer::Once;
        default: return TrustAnswer::Cancel;
    }
}

}  // namespace vorlix
