#pragma once
// Puts back what a test changed in the process, however the test ends: a
// failed ASSERT leaves the test body early, a member's destructor still runs.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/SortMode.h"
#include "settings/Credentials.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"

namespace vorlix::test {

class EnvironmentGuard {
public:
    EnvironmentGuard() = default;
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;
    ~EnvironmentGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }
    void Set(const char* name, const std::string& value) {
        Remember(name);
        setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name) {
        Remember(name);
        unsetenv(name);
    }

private:
    void Remember(const char* name) {
        const char* value = std::getenv(name);
        saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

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
