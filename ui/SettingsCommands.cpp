/*
 * Runs the Settings menu's file commands. The commands that pick a file ask for it through
 * FileRequest, which starts in the settings folder, join the drawer and the first name picked into
 * one path, and refuse the pick when that path would be too long. They then call LoadSettings,
 * SaveSettings or ImportOldSettings and show the returned reason in an error requester when the
 * call fails. Both saves first call CopyLiveStateIntoSettings. Load and import raise
 * settingsChanged and hotlistStale whether or not the call succeeded, and both saves clear
 * settingsChanged whether or not it succeeded.
 */
#include "ui/SettingsCommands.h"

#include <optional>
#include <string>

#include "settings/SortMode.h"
#include "platform/AmigaPath.h"
#include "platform/Assign.h"
#include "platform/CatalogTexts.h"
#include "settings/OldSettingsImport.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/MainWindow.h"
#include "ui/Requesters.h"

namespace vorlix {

namespace {

// Longest paths the commands accept. A longer choice is refused rather than
// cut short, which would name another file.
constexpr size_t kSettingsPathMax = 2047;
// Paths for the old-format import are limited more tightly than ordinary settings paths.
constexpr size_t kOldSettingsPathMax = 1023;

// The requester starts in the settings folder ("PROGDIR:" for settings).
std::string SettingsDrawer() {
    // When the assign cannot be resolved, the plain "PROGDIR:" text is passed on, and FileRequest
    // resolves it again.
    return AssignDirectory("PROGDIR", ProgDirUse::Settings).value_or("PROGDIR:");
}

// Asks for a settings file; none when cancelled, when nothing was picked or
// when the path would be longer than `maxLength`.
std::optional<std::string> AskSettingsFile(bool saveMode, bool withCurrentName, size_t maxLength) {
    FileRequestOptions options;
    options.title = GetString(MSG_SELECT_SETTINGS_FILE);
    options.initialDrawer = SettingsDrawer();
    // Only the file name of the current settings path is filled in; the drawer is always the
    // settings folder.
    if (withCurrentName) options.initialFile = std::string(FilePart(settingsPath));
    options.saveMode = saveMode;
    const std::optional<FileRequestResult> chosen = FileRequest(options);
    // Only the first picked name is used, and an empty name counts as no choice.
    if (!chosen || chosen->files.empty() || chosen->files.front().empty()) return std::nullopt;
    std::string path = chosen->drawer;
    // When AddPart refuses, the whole choice is dropped rather than a shortened path being
    // returned.
    if (!AddPart(path, chosen->files.front(), maxLength + 1)) return std::nullopt;
    return path;
}

}  // namespace

// Geometry is copied only when MainWindowGeometry reports it, narrowed to int16_t. The log pane
// height is copied only when it is positive, so a value of 0 keeps the stored height.
void CopyLiveStateIntoSettings() {
    WindowGeometry geometry;
    if (MainWindowGeometry(geometry)) {
        settings.LeftEdge = static_cast<int16_t>(geometry.left);
        settings.TopEdge = static_cast<int16_t>(geometry.top);
        settings.Width = static_cast<int16_t>(geometry.width);
        settings.Height = static_cast<int16_t>(geometry.height);
    }
    settings.SortMode = sortMode;
    if (const int logPane = MainWindowLogPaneHeight(); logPane > 0) settings.LogPaneHeight = logPane;
}

// settingsPath is left as it was, so a later "Save settings" still writes the old file.
void LoadSettingsCommand() {
    const std::optional<std::string> path = AskSettingsFile(false, true, kSettingsPathMax);
    if (!path) return;
    std::string why;
    if (!LoadSettings(*path, &why)) ErrorRequestText(why);
    settingsChanged = true;
    hotlistStale = true;
}

void SaveSettingsCommand() {
    // The busy pointer is cleared before any error requester, so the requester is not shown under
    // it.
    BusyPointerOn();
    CopyLiveStateIntoSettings();
    std::string why;
    const bool saved = SaveSettings(settingsPath, &why);
    settingsChanged = false;
    BusyPointerOff();
    if (!saved) ErrorRequestText(why);
}

void SaveSettingsAsCommand() {
    // Unlike "Save settings", this writes to the chosen path and shows no busy pointer.
    const std::optional<std::string> path = AskSettingsFile(true, true, kSettingsPathMax);
    if (!path) return;
    CopyLiveStateIntoSettings();
    std::string why;
    const bool saved = SaveSettings(*path, &why);
    settingsChanged = false;
    if (!saved) ErrorRequestText(why);
}

void ImportOldSettingsCommand() {
    const std::optional<std::string> path = AskSettingsFile(false, false, kOldSettingsPathMax);
    if (!path) return;
    std::string why;
    if (!ImportOldSettings(*path, &why)) ErrorRequestText(why);
    settingsChanged = true;
    hotlistStale = true;
}

}  // namespace vorlix
