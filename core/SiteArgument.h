#pragma once
// The SITE start-up argument: a site-list entry or an address.
#include <memory>
#include <string_view>

#include "settings/SiteNode.h"

namespace vorlix {

struct ResolvedSite {
    SiteNode* listEntry = nullptr;          // a row of the site list, or
    std::unique_ptr<SiteNode> temporary;    // a site built from an address
    SiteNode* site() const { return listEntry ? listEntry : temporary.get(); }
};

// A temporary site for an address (core/FtpUrl.h): named after its host,
// anonymous unless the address names a user, through the proxy when
// DefaultProxy is on, with the encryption its scheme asks for, on the port
// the address names, else 990 for "ftps://" and the service port for the
// others.
SiteNode SiteFromAddress(std::string_view address, int ftpServicePort);

// Looks the argument up in the site list (letter case ignored); when no row
// has that name, it is parsed as an address into a temporary site.
ResolvedSite ResolveSiteArgument(std::string_view argument, int ftpServicePort);

}  // namespace vorlix
