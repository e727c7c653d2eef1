#include "app/Shutdown.h"

#include <cstdio>
#include <string>

#include "core/TempFiles.h"
#include "platform/BreakSignals.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/ChildReaper.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SiteList.h"
#include "ui/LogList.h"
#include "ui/Requesters.h"

namespace vorlix {

namespace {

bool UserWantsSave() {
    if (settings.SavePrefsSilently) return true;
    // Told to end (SIGTERM): the exit may not wait for an answer, and an
    // unanswered question saves nothing, as headless. The file stays as it
    // was; a save nobody agreed to could drop what it holds (the passwords
    // of a run without keyring).
    if (PeekBreaks(BREAK_TERM)) {
        std::fprintf(stderr, "%s\n", GetString(MSG_PREFS_NOT_SAVED_ON_TERM));
        return false;
    }
    std::string prompt = GetString(MSG_SAVE_PREFS_PROMPT);
    // The user decides knowing that a save cannot keep the passwords.
    if (SitePasswordsForThisRunOnly()) prompt.append("\n\n").append(GetString(MSG_SAVE_PREFS_PASSWORDS_LOST));
    return ChoiceRequest(GetString(MSG_VORLIX_TITLE), prompt, GetString(MSG_YES_NO)) == 1;
}

}  // namespace

void ShutDown() {
    std::string why;
    if (settingsChanged && UserWantsSave() && !SaveSettings(settingsPath, &why)) {
        // The main window is closed by now: the requester stands alone. A
        // quiet run shows none, nor does one told to end, and standard error
        // is the place left.
        if (PeekBreaks(BREAK_TERM) || !ErrorRequestAlone(why)) std::fprintf(stderr, "%s\n", why.c_str());
    }
    ReleaseTempFiles(settings.DeleteFiles);
    // Viewers still running outlive the program; ended ones are reaped.
    ReapAdoptedChildren();
    ClearLog();
    FreeSiteList(siteList);
}

}  // namespace vorlix
