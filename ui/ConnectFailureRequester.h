#pragma once
// Tells the user that a connect or login was refused, with the reason.
#include <string_view>

#include "settings/SiteId.h"

namespace vorlix {

// An error requester naming `site` with `reason` (the server's reply where
// it gave one). For a site-list entry it offers the site's configuration.
// Shown only while the main window is open and quiet mode is off; the log
// has the failure either way.
void ShowConnectFailure(std::string_view site, std::string_view reason, SiteId listEntry);

}  // namespace vorlix
