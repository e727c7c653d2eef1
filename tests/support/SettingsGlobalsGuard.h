#pragma once
// Puts back what a test changed in the process, however the test ends: a
// failed ASSERT leaves the test body early, a member's destructor still runs.
#include <string>

#include "settings/SortMode.h"
#include "settings/Credentials.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"

namespace vorlix::test {

// The settings record and its companions; the site list is emptied and the
// credential store goes back to being chosen on first use.
class SettingsGlobalsGuard {
public:
    SettingsGlobalsGuard()
        : settings_(settings),
          settingsPath_(settingsPath),
          settingsChanged_(settingsChanged),
          hotlistStale_(hotlistStale),
          anonymousDefault_(anonymousDefault),
          sortMode_(sortMode) {}
    SettingsGlobalsGuard(const SettingsGlobalsGuard&) = delete;
    SettingsGlobalsGuard& operator=(const SettingsGlobalsGuard&) = delete;
    ~SettingsGlobalsGuard() {
        settings = settings_;
        settingsPath = settingsPath_;
        settingsChanged = settingsChanged_;
        hotlistStale = hotlistStale_;
        anonymousDefault = anonymousDefault_;
        sortMode = sortMode_;
        FreeSiteList(siteList);
        SetSiteCredentials(nullptr);
    }

private:
    Settings settings_;
    std::string settingsPath_;
    bool settingsChanged_;
    bool hotlistStale_;
    OptText anonymousDefault_;
    int sortMode_;
};

}  // namespace vorlix::test
