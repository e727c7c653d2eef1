// What OK in the global preferences takes over: texts that differ only in
// letter case stay (but names of drawers and programs do not), empty texts
// unset their setting, fonts go by name and size together, and only the
// settings the main window reads when it is built ask for it to be built
// again.
#include <gtest/gtest.h>

#include <functional>

#include "ExpectSameSettings.h"
#include "settings/Settings.h"
#include "ui/GlobalPrefsApply.h"

namespace vorlix {
namespace {

// The font passed to PrefsValuesOf as the one in use, for both the window's font and its file list
// font; the window shows it in place of a font the settings leave unset, which only the last test
// relies on, since Before() sets both fonts.
const PrefsFont kDesktopFont{"Noto Sans.font", 10};

// The settings every case starts from, built twice per case: once to be edited and once as the
// expected result, so a case names only what it changes. Several texts are in mixed letter case
// (RAM:, Workbench, DejaVu Sans.font) so that case-only edits can be tried, ViewCommand is set so
// that clearing it can unset it, and HideADTPattern is left unset.
Settings Before() {
    Settings s;
    s.LocalDir = "RAM:";
    s.AnonymousPW = "me@example.org";
    s.ViewCommand = "SYS:Utilities/MultiView %F";
    s.ProxyServer = "proxy.example.org";
    s.ProxyPort = 3128;
    s.PubScreen = "Workbench";
    s.FontName = "DejaVu Sans.font";
    s.FontSize = 16;
    s.ListFontName = "DejaVu Sans Mono.font";
    s.ListFontSize = 12;
    s.CacheSize = 5;
    s.BufferSize = 16384;
    s.LogLines = 200;
    s.Log = true;
    s.ToolBar = true;
    s.ToolBarText = true;
    s.UseDefaultFonts = true;
    s.OpenOnDefaultScreen = true;
    s.PreserveAminetDir = true;
    return s;
}

// One row of the table: `edit` changes the values the window opened with, `expect` applies the
// wanted changes to a fresh Before(), and the two flags are the results ApplyPrefsValues must
// report.
struct ApplyCase {
    const char* name;
    std::function<void(PrefsValues&)> edit;      // what the user did in the window
    // Left empty, the expected settings stay as Before(), so the case asserts that nothing moved.
    std::function<void(Settings&)> expect = {};  // the settings afterwards, from Before()
    // Whether ApplyPrefsValues reports that any setting was taken.
    bool changed = false;
    // Whether the main window has to be built again for the new settings.
    bool reopen = false;
};

const ApplyCase kCases[] = {
    {"nothing edited", [](PrefsValues&) {}},
    {"a change of letter case alone is not taken", [](PrefsValues& v) { v.anonymousPW = "ME@example.org"; }},
    {"a text of equal length that differs is taken", [](PrefsValues& v) { v.anonymousPW = "me@example.net"; },
     [](Settings& s) { s.AnonymousPW = "me@example.net"; }, true},
    {"the local drawer in other letter case is another drawer", [](PrefsValues& v) { v.localDir = "ram:"; },
     [](Settings& s) { s.LocalDir = "ram:"; }, true},
    {"the view command in other letter case is another program",
     [](PrefsValues& v) { v.viewCommand = "SYS:Utilities/Multiview %F"; },
     [](Settings& s) { s.ViewCommand = "SYS:Utilities/Multiview %F"; }, true},
    {"a longer text is taken", [](PrefsValues& v) { v.anonymousPW = "me@example.org.uk"; },
     [](Settings& s) { s.AnonymousPW = "me@example.org.uk"; }, true},
    {"a cleared text unsets its setting", [](PrefsValues& v) { v.viewCommand.clear(); },
     [](Settings& s) { s.ViewCommand.reset(); }, true},
    {"an unset text stays unset while its field is empty", [](PrefsValues& v) { v.hideADTPattern.clear(); }},
    {"an unset text is set from a filled field", [](PrefsValues& v) { v.hideADTPattern = "#?.(jpg|gif)"; },
     [](Settings& s) { s.HideADTPattern = "#?.(jpg|gif)"; }, true},
    {"the screen's name reopens the main window", [](PrefsValues& v) { v.pubScreen = "HDMI-1"; },
     [](Settings& s) { s.PubScreen = "HDMI-1"; }, true, true},
    {"the screen's name in other letter case is not taken", [](PrefsValues& v) { v.pubScreen = "WORKBENCH"; }},
    {"a font's name in other letter case alone is not taken",
     [](PrefsValues& v) { v.font.name = "dejavu sans.FONT"; }},
    {"a font's size takes its name along", [](PrefsValues& v) { v.font = {"dejavu sans.font", 18}; },
     [](Settings& s) {
         // The size 18 differs from the stored 16, so the name typed in lower case is stored along
         // with it and the main window must be rebuilt; a name differing only in case with the
         // size unchanged is not taken (previous case).
         s.FontName = "dejavu sans.font";
         s.FontSize = 18;
     },
     true, true},
    {"the file list font reopens the main window", [](PrefsValues& v) { v.listFont = {"Hack.font", 12}; },
     [](Settings& s) { s.ListFontName = "Hack.font"; }, true, true},
    {"the number of log lines only changes the setting", [](PrefsValues& v) { v.logLines = 500; },
     [](Settings& s) { s.LogLines = 500; }, true},
    {"Show Log reopens the main window", [](PrefsValues& v) { v.log = false; }, [](Settings& s) { s.Log = false; },
     true, true},
    {"system fonts reopen the main window", [](PrefsValues& v) { v.useDefaultFonts = false; },
     [](Settings& s) { s.UseDefaultFonts = false; }, true, true},
    {"the default screen switch reopens the main window", [](PrefsValues& v) { v.openOnDefaultScreen = false; },
     [](Settings& s) { s.OpenOnDefaultScreen = false; }, true, true},
    {"toolbar graphics reopen the main window", [](PrefsValues& v) { v.toolBar = false; },
     [](Settings& s) { s.ToolBar = false; }, true, true},
    {"toolbar text reopens the main window", [](PrefsValues& v) { v.toolBarText = false; },
     [](Settings& s) { s.ToolBarText = false; }, true, true},
    {"the sizes and switches of the General page",
     [](PrefsValues& v) {
         // Values of the General page; they set changed but not reopen.
         v.bufferSize = 65536;
         v.cacheSize = 10;
         v.deleteFiles = v.savePrefsSilently = v.ignoreCase = v.displayBeep = true;
     },
     [](Settings& s) {
         s.BufferSize = 65536;
         s.CacheSize = 10;
         s.DeleteFiles = s.SavePrefsSilently = s.IgnoreCase = s.DisplayBeep = true;
     },
     true},
    {"the Aminet switches", [](PrefsValues& v) { v.showMOTD = v.getReadme = true; },
     [](Settings& s) { s.ShowMOTD = s.GetReadme = true; }, true},
    {"passive data connections do not reopen the main window", [](PrefsValues& v) { v.passiveMode = true; },
     [](Settings& s) { s.PassiveMode = true; }, true},
};

TEST(GlobalPrefsApply, EachEditChangesWhatTheRulesSay) {
    for (const ApplyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Settings s = Before();
        // The window's starting values, computed as the window would open on these settings.
        const PrefsValues opened = PrefsValuesOf(s, kDesktopFont, kDesktopFont);
        // Edited as a copy, so that ApplyPrefsValues can compare each field against what the
        // window opened with.
        PrefsValues values = opened;
        c.edit(values);
        // Writes the taken values into `s` and returns both flags.
        const PrefsApplied applied = ApplyPrefsValues(values, opened, s);
        EXPECT_EQ(applied.changed, c.changed);
        EXPECT_EQ(applied.reopen, c.reopen);
        Settings expected = Before();
        if (c.expect) c.expect(expected);
        test::ExpectSameSettings(s, expected);
    }
}

TEST(GlobalPrefsApply, EmptyAndUnsetTextsAreTold) {
    // An unset setting and an empty field count as equal, as do an empty text and an empty field;
    // text appearing where there was none, or a text being cleared, counts as a change.
    EXPECT_FALSE(PrefsTextChanged(std::nullopt, ""));
    EXPECT_TRUE(PrefsTextChanged(std::nullopt, "x"));
    EXPECT_FALSE(PrefsTextChanged(std::string(), ""));
    EXPECT_TRUE(PrefsTextChanged(std::string(), "x"));
    EXPECT_TRUE(PrefsTextChanged(std::string("x"), ""));
    // By default letter case is ignored.
    EXPECT_FALSE(PrefsTextChanged(std::string("Work:Incoming"), "WORK:incoming"));
    // The third argument makes letter case count, as it does for drawer and program names.
    EXPECT_TRUE(PrefsTextChanged(std::string("/home/me/Downloads"), "/home/me/downloads", true));
    EXPECT_FALSE(PrefsTextChanged(std::string("/home/me/Downloads"), "/home/me/Downloads", true));
    EXPECT_TRUE(PrefsTextChanged(std::nullopt, "x", true));
    // A field that is a prefix of the stored text still counts as changed; the comparison is not
    // cut to the shorter length.
    EXPECT_TRUE(PrefsTextChanged(std::string("Work:Incoming"), "Work:Incomin"));
}

// An unset font shows the one the main window uses instead. Left as it is,
// it stays unset (the main window goes on choosing it, and OK changes
// nothing); picked in the window, it is stored with its size.
TEST(GlobalPrefsApply, UnsetFontsStartFromTheFontsInUse) {
    Settings s = Before();
    s.FontName.reset();
    s.ListFontName.reset();
    // Chosen unlike kDesktopFont, so the test can tell which font in use fills which field.
    const PrefsFont listInUse{"DejaVu Sans.font", 16};
    const PrefsValues opened = PrefsValuesOf(s, kDesktopFont, listInUse);
    EXPECT_EQ(opened.font, kDesktopFont);
    EXPECT_EQ(opened.listFont, listInUse);

    // Applying the opened values unchanged must leave both unset fonts unset.
    PrefsApplied applied = ApplyPrefsValues(opened, opened, s);
    EXPECT_FALSE(applied.changed);
    EXPECT_FALSE(applied.reopen);
    EXPECT_EQ(s.FontName, std::nullopt);
    EXPECT_EQ(s.ListFontName, std::nullopt);

    PrefsValues edited = opened;
    // Only the size is edited, yet the name shown from the font in use is stored with it.
    edited.listFont.size = 18;
    applied = ApplyPrefsValues(edited, opened, s);
    EXPECT_TRUE(applied.changed);
    EXPECT_TRUE(applied.reopen);
    // The desktop font's field was not touched, so it stays unset.
    EXPECT_EQ(s.FontName, std::nullopt);
    EXPECT_EQ(s.ListFontName, listInUse.name);
    EXPECT_EQ(s.ListFontSize, 18);
}

}  // namespace
}  // namespace vorlix
