/*
 * Turns the SITE argument into a site: the site-list row with that name when there is one, else a
 * temporary site built from the parsed address.
 */
#include "core/SiteArgument.h"

#include "core/FtpUrl.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"

namespace vorlix {

SiteNode SiteFromAddress(std::string_view address, int ftpServicePort) {
    const FtpUrl url = ParseFtpUrl(address);
    SiteNode site;
    site.SiteName = url.host;
    site.SiteAddress = url.host;
    // Fields the address leaves empty keep SiteNode's defaults.
    if (!url.path.empty()) site.RemoteDir = url.path;
    if (!url.user.empty()) site.LoginName = url.user;
    site.Anonymous = url.user.empty();
    site.Proxy = settings.DefaultProxy;
    site.Encryption = url.encryption;
    // A port of 0 means the address named none.
    site.Port = url.port != 0 ? url.port : DefaultPortFor(url.encryption, ftpServicePort);
    return site;
}

ResolvedSite ResolveSiteArgument(std::string_view argument, int ftpServicePort) {
    ResolvedSite resolved;
    // A site-list match wins even when the argument would also parse as an address; the result
    // points into siteList and does not own the row.
    if (SiteNode* entry = FindSiteByName(siteList, argument)) {
        resolved.listEntry = entry;
        return resolved;
    }
    resolved.temporary = std::make_unique<SiteNode>(SiteFromAddress(argument, ftpServicePort));
    return resolved;
}

}  // namespace vorlix
