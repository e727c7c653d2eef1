#include "core/StartupSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/Assign.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

namespace vorlix {

namespace {

constexpr const char* kSettingsFileName = "Vorlix.xml";

// A file counts as existing when it can be opened for reading.
bool FileExists(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

std::string Resolve(const std::string& path) {
    if (auto resolved = ResolveSettingsPath(path)) return *resolved;
    return path;
}

}  // namespace

std::vector<std::string> SettingsSearchPaths() {
    return {kSettingsFileName, Resolve(std::string("PROGDIR:") + kSettingsFileName),
            Resolve(std::string("ENVARC:") + kSettingsFileName)};
}

void LoadStartupSettings(const std::optional<std::string>& namedPath, bool toolbarImagesPresent) {
    std::optional<std::string> existing;
    if (namedPath) {
        settingsPath = Resolve(*namedPath);
        if (FileExists(settingsPath)) existing = settingsPath;
    } else {
        const auto candidates = SettingsSearchPaths();
        for (const auto& candidate : candidates) {
            if (FileExists(candidate)) {
                existing = candidate;
                break;
            }
        }
        settingsPath = existing ? *existing : candidates[1];
    }
    if (!existing || !LoadSettings(*existing)) SetDefaultSettings(toolbarImagesPresent);
}

void ApplyStartupFixups(const std::optional<std::string>& pubScreenArg) {
    // Earlier versions stored a fixed placeholder address as the default; we
    // know of none, so only an unset password takes the generated one.
    if (!settings.AnonymousPW) settings.AnonymousPW = anonymousDefault;
    if (pubScreenArg) settings.PubScreen = *pubScreenArg;
}

}  // namespace vorlix
