#pragma once
// Which settings file a run uses, and the fix-ups after loading it.
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

// The search order when no file is named: the current directory, then the
// program's settings folder, then the persistent environment folder.
std::vector<std::string> SettingsSearchPaths();

// Chooses settingsPath and fills the settings: a named file is loaded when
// it exists; otherwise the first existing file of the search; otherwise the
// fresh defaults with the program's settings folder as the target. A file
// that exists but cannot be read yields the fresh defaults and keeps its path.
void LoadStartupSettings(const std::optional<std::string>& namedPath, bool toolbarImagesPresent);

// After loading: an unset anonymous password takes the generated default;
// a PUBSCREEN argument replaces the settings' screen name.
void ApplyStartupFixups(const std::optional<std::string>& pubScreenArg);

}  // namespace vorlix
