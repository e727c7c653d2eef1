#pragma once
// What the global preferences window edits, and the rules by which its OK
// takes the edited values over into the settings.
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/Settings.h"

namespace vorlix {

// A font as the settings name it: "DejaVu Sans.font" and a point size.
struct PrefsFont {
    std::string name;
    uint16_t size = 0;
    bool operator==(const PrefsFont&) const = default;
};

// The window's values; an empty text stands for "none".
struct PrefsValues {
    std::string anonymousPW, viewCommand, localDir, proxyServer, hideADTPattern, pubScreen;
    PrefsFont font, listFont;
    int64_t proxyPort = 0, logLines = 0, bufferSize = 0, cacheSize = 0;
    bool defaultProxy = false, log = false, savePrefsSilently = false, displayBeep = false, deleteFiles = false,
         ignoreCase = false, showMOTD = false, getReadme = false, useDefaultFonts = false,
         openOnDefaultScreen = false, toolBar = false, toolBarText = false, passiveMode = false;
};

struct PrefsApplied {
    bool changed = false;  // a setting was replaced
    bool reopen = false;   // one of them is read only when the main window is built
};

// The values the window starts with. A font that is not set shows the one
// the main window uses in its place: `interfaceFallback` for FontName,
// `listFallback` for ListFontName.
PrefsValues PrefsValuesOf(const Settings& s, const PrefsFont& interfaceFallback, const PrefsFont& listFallback);

// A text counts as changed when its length differs, or when it differs
// other than in letter case; a setting that is not set, when the buffer is
// not empty. With `caseMatters` (names of drawers and programs: on Linux
// "Downloads" and "downloads" are two drawers) any difference counts.
bool PrefsTextChanged(const OptText& setting, std::string_view buffer, bool caseMatters = false);

// Replaces each setting whose value differs from `values` (texts by the
// rule above; an empty text becomes "not set"; a font's name and size are
// taken over together). The proxy settings are included: the window shows
// them but cannot change them. A font that is not set stays so while its
// picker still shows the font it was `opened` with (the one in use), so an
// OK without changes changes nothing.
PrefsApplied ApplyPrefsValues(const PrefsValues& values, const PrefsValues& opened, Settings& s);

}  // namespace vorlix
