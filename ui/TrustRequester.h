#pragma once
// Asks the user whether to trust a server certificate that is not
// verified, or not the one trusted before.
#include <string_view>

#include "ftp/EngineHooks.h"

namespace vorlix {

struct TlsPeer;

// Shows who the certificate names, who issued it, its dates and its SHA-256
// fingerprint, with "Trust always", "Once" and "Cancel". Return presses
// Cancel, and closing the requester is Cancel too; so is a requester that
// cannot be shown, and the headless toolkit's unanswered one.
TrustAnswer AskTrustRequester(const TlsPeer& peer, std::string_view host, std::string_view why);

}  // namespace vorlix
