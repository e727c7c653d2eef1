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
// that exists but cannot be read yields the fresh defaults and keeps its
// path (saving over it is refused), with a message in the log and for
// TakeSettingsLoadProblem. A Vorlix.xml in the start directory counts only
// when it is the user's own regular file, not a link and not writable by
// others; otherwise the log says why it was ignored.
void LoadStartupSettings(const std::optional<std::string>& namedPath, bool toolbarImagesPresent);

// Why the settings file found at start-up could not be loaded, once (for a
// requester when the main window is open); none when it loaded or was not
// there.
std::optional<std::string> TakeSettingsLoadProblem();

// After loading: an unset anonymous password takes the generated default;
// a PUBSCREEN argument replaces the settings' screen name.
void ApplyStartupFixups(const std::optional<std::string>& pubScreenArg);

}  // namespace vorlix
