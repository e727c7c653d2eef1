/*
 * Ends a run: saves changed settings when the user agrees or saving is silent, then releases
 * viewed files, the log and the site list.
 */
#include "core/Shutdown.h"

#include <cstdio>
#include <string>

#include "core/TempFiles.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SiteList.h"
#include "ui/LogList.h"
#include "ui/Requesters.h"

namespace vorlix {

namespace {

bool UserWantsSave() {
    // SavePrefsSilently skips the requester entirely.
    if (settings.SavePrefsSilently) return true;
    // Only an answer of 1 from the requester counts as a yes.
    return ChoiceRequest(GetString(MSG_VORLIX_TITLE), GetString(MSG_SAVE_PREFS_PROMPT), GetString(MSG_YES_NO)) == 1;
}

}  // namespace

void ShutDown() {
    // The requester appears only when settings changed, and the save runs only after a yes.
    std::string why;
    if (settingsChanged && UserWantsSave() && !SaveSettings(settingsPath, &why)) {
        // The window may be gone already: standard error is the one place left.
        ErrorRequestText(why);
        std::fprintf(stderr, "%s\n", why.c_str());
    }
    // Runs whether or not the save succeeded.
    ReleaseTempFiles(settings.DeleteFiles);
    ClearLog();
    FreeSiteList(siteList);
}

}  // namespace vorlix
