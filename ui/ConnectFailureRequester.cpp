/*
 * Builds the requester text from the catalog's connect-failed message with the site name and an
 * optional reason line below it. For a site-list entry it also offers a button that opens that
 * entry's configuration.
 */
#include "ui/ConnectFailureRequester.h"

#include <string>

#include "core/QuietMode.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "ui/MainWindow.h"
#include "ui/Requesters.h"
#include "ui/SiteListWindow.h"

namespace vorlix {

void ShowConnectFailure(std::string_view site, std::string_view reason, SiteId listEntry) {
    if (!MainWindowOpen() || quiet) return;
    const std::string name(site);
    std::string body = FormatText(GetString(MSG_CONNECT_FAILED_TO), name.c_str());
    if (!reason.empty()) body += "\n" + std::string(reason);
    // A listEntry that tests false gets only the single OK button, so no choice can open a
    // configuration.
    const char* buttons = GetString(listEntry ? MSG_CONNECT_FAILED_BUTTONS : MSG_OK);
    const int chosen = ChoiceRequest(GetString(MSG_VORLIX_TITLE), body, buttons, RequestImage::Error);
    // With two buttons the first opens the configuration, the last is "OK".
    if (listEntry && chosen == 1) EditListedSite(listEntry);
}

}  // namespace vorlix
