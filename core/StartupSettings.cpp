#include "core/StartupSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/LogLine.h"
#include "platform/Assign.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

namespace vorlix {

namespace {

constexpr const char* kSettingsFileName = "Vorlix.xml";

std::optional<std::string> settingsLoadProblem;

// A file counts as existing when anything is there. stat() never opens the
// file, so a FIFO cannot hang start-up here; what is there is judged when
// it is read.
bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// The start directory may be an unpacked archive or someone else's
// checkout: its file counts only when it is the user's own regular file,
// not a link and not writable by others. The text saying why it is
// ignored, if it is.
const CatalogEntry* StartDirectoryFileRefusal(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return nullptr;
    if (S_ISLNK(st.st_mode)) return &MSG_START_DIR_FILE_LINK;
    if (!S_ISREG(st.st_mode)) return &MSG_START_DIR_FILE_NOT_REGULAR;
    if (st.st_uid != geteuid()) return &MSG_START_DIR_FILE_OTHER_OWNER;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return &MSG_START_DIR_FILE_WRITABLE;
    return nullptr;
}

std::string Resolve(const std::string& path) {
    if (auto resolved = ResolveSettingsPath(path)) return *resolved;
    return path;
}

// The first usable file of the search, if any; `ignored` says why the start
// directory's file was passed over.
std::optional<std::string> FindSettingsFile(const std::vector<std::string>& candidates,
                                            std::optional<std::string>& ignored) {
    if (FileExists(candidates[0])) {
        if (const CatalogEntry* refusal = StartDirectoryFileRefusal(candidates[0])) {
            ignored = FormatText(GetString(*refusal), candidates[0].c_str());
        } else {
            // A link put there after this check is replaced, not written through.
            SaveWithoutFollowingLinks(candidates[0]);
            return candidates[0];
        }
    }
    for (size_t i = 1; i < candidates.size(); ++i) {
        if (FileExists(candidates[i])) return candidates[i];
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> SettingsSearchPaths() {
    return {kSettingsFileName, Resolve(std::string("PROGDIR:") + kSettingsFileName),
            Resolve(std::string("ENVARC:") + kSettingsFileName)};
}

void LoadStartupSettings(const std::optional<std::string>& namedPath, bool toolbarImagesPresent) {
    std::optional<std::string> existing;
    std::optional<std::string> ignored;
    settingsLoadProblem.reset();
    if (namedPath) {
        settingsPath = Resolve(*namedPath);
        if (FileExists(settingsPath)) existing = settingsPath;
    } else {
        const auto candidates = SettingsSearchPaths();
        existing = FindSettingsFile(candidates, ignored);
        settingsPath = existing ? *existing : candidates[1];
    }
    std::string why;
    if (!existing || !LoadSettings(*existing, &why)) {
        SetDefaultSettings(toolbarImagesPresent);
        RememberSettingsAsFiled();
    }
    if (existing && !why.empty()) {
        settingsLoadProblem = FormatText(GetString(MSG_SETTINGS_LOAD_PROBLEM), why.c_str());
    }
    // Logged once the settings say whether there is a log.
    if (ignored) LogLine(*ignored);
    if (settingsLoadProblem) LogLine(*settingsLoadProblem);
}

std::optional<std::string> TakeSettingsLoadProblem() { return std::exchange(settingsLoadProblem, std::nullopt); }

void ApplyStartupFixups(const std::optional<std::string>& pubScreenArg) {
    // Earlier versions stored a fixed placeholder address as the default; we
    // know of none, so only an unset password takes the generated one.
    if (!settings.AnonymousPW) settings.AnonymousPW = anonymousDefault;
    if (pubScreenArg) settings.PubScreen = *pubScreenArg;
}

}  // namespace vorlix
