/*
 * Writes the site list straight to the settings file and, only when that works, restores the
 * caller's earlier changed flag.
 */
#include "ui/SiteListSave.h"

#include <string>

#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/Requesters.h"

namespace vorlix {

void SaveSitesAtOnce(bool changedBefore) {
    if (settingsPath.empty()) return;
    std::string why;
    if (!SaveSiteList(settingsPath, &why)) {
        ErrorRequestText(why);
        return;
    }
    settingsChanged = changedBefore;
}

}  // namespace vorlix
