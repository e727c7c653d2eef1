#include "core/Shutdown.h"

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
    if (settings.SavePrefsSilently) return true;
    return ChoiceRequest(GetString(MSG_VORLIX_TITLE), GetString(MSG_SAVE_PREFS_PROMPT), GetString(MSG_YES_NO)) == 1;
}

}  // namespace

void ShutDown() {
    if (settingsChanged && UserWantsSave()) SaveSettings(settingsPath);
    ReleaseTempFiles(settings.DeleteFiles);
    ClearLog();
    FreeSiteList(siteList);
}

}  // namespace vorlix
