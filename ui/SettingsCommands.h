#pragma once
// The Settings menu's file commands. Each runs to completion; failures are
// not reported to the user (a file that cannot be read changes nothing).
namespace vorlix {

// "Load settings...": asks for a file and loads it. settingsPath stays;
// settingsChanged and hotlistStale are raised once a file was chosen.
void LoadSettingsCommand();
// "Save settings": saves to settingsPath and clears settingsChanged.
void SaveSettingsCommand();
// "Save settings as...": asks for a file and saves there; settingsPath
// stays, settingsChanged is cleared.
void SaveSettingsAsCommand();
// "Import old settings...": asks for a file of the earlier IFF format and
// imports it; raises settingsChanged and hotlistStale.
void ImportOldSettingsCommand();

// Copies the live state into Settings before any save: the main window's
// position and size, and the file list's current order.
void CopyLiveStateIntoSettings();

}  // namespace vorlix
