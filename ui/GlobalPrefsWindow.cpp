/*
 * Builds, runs and closes the modal global preferences window, then takes its values over into the
 * settings. OpenGlobalPrefs reads the settings through PrefsValuesOf, fills the two font buffers
 * and keeps what the window showed in openedWith, then builds five pages under a tab bar and runs
 * RunInputLoop until OK, Cancel, the close gadget or SIG_TERM. On OK, ApplyGlobalPrefs reads every
 * gadget back through ReadGadgets and hands the values, with openedWith, to ApplyPrefsValues. The
 * font pickers are not read back from their gadgets: the buffers, which PickFont keeps, are the
 * values taken over. The main window is rebuilt only after this window has closed.
 */
#include "ui/GlobalPrefsWindow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/Wait.h"
#include "settings/Settings.h"
#include "ui/GlobalPrefsApply.h"
#include "ui/DialogKeys.h"
#include "ui/MainWindow.h"
#include "ui/SettingsFont.h"
#include "ui/toolkit/Events.h"
#include "ui/toolkit/TextLimit.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

// ApplyGlobalPrefs only raises it; OpenGlobalPrefs reads it after the window has closed.
bool reopenMainWindow = false;

namespace {

namespace tk = toolkit;

// The help table entry this window's dialog keys are given.
constexpr const char* kHelpNode = "GLOBALPREFERENCES";

// What each field keeps, in characters.
constexpr int kPasswordChars = 50;
constexpr int kViewCommandChars = 50;
constexpr int kLocalDirChars = 99;
constexpr int kProxyHostChars = 40;
constexpr int kHidePatternChars = 511;
constexpr int kPubScreenChars = 139;  // the longest public screen name
constexpr int kFontNameChars = 40;
// The width text fields are laid out with, whatever number of characters they keep.
constexpr int kFieldWidthDigits = 30;

// The integer fields' ranges: their minimum and as many digits as they take.
constexpr int64_t kBufferSizeMinimum = 8192;
// Buffer size runs from 8192 to 99,999,999, the largest eight-digit value.
constexpr int64_t kEightDigits = 99'999'999;
constexpr int64_t kSixDigits = 999'999;
// With its minus sign this fills six characters, as 999,999 does, so the port field takes -99,999
// to 999,999.
constexpr int64_t kSixCharsNegative = -99'999;
constexpr int64_t kCacheSizeMinimum = 1;
constexpr int64_t kCacheSizeMaximum = 10;
constexpr int64_t kLogLinesMinimum = 1;
constexpr int kNumberWidthDigits = 9;

constexpr uint16_t kLargestFontSize = 255;  // the settings keep sizes in a byte

// kNoWindow while the window is closed; ApplyGlobalPrefs does nothing then, and OpenGlobalPrefs
// refuses to open a second one.
tk::WindowId prefsWindow = tk::kNoWindow;
// The two font buffers: a font picked in the window replaces them.
PrefsFont fontBuffer;
PrefsFont listFontBuffer;
// What the window showed when it opened: an unset font left as shown stays unset.
PrefsValues openedWith;

// Cuts the name to 40 characters and clamps the size before the cast, so it cannot wrap: a size of
// 300 becomes 255, -4 becomes 0.
PrefsFont FontBuffer(std::string name, int size) {
    return {tk::CutToChars(name, kFontNameChars),
            static_cast<uint16_t>(std::clamp<int>(size, 0, kLargestFontSize))};
}

// The font the toolkit shows gadgets in, named as the settings name fonts.
PrefsFont DesktopFont() {
    const tk::FontSpec font = tk::DefaultFont();
    // Without a family the result is an empty name with size 0.
    if (font.family.empty()) return {};
    return FontBuffer(SettingsFontName(font.family), font.pointSize);
}

// The file list shows the interface font when it has none of its own.
PrefsFont ListFontInUse() {
    // Mirrors how the main window picks its list font: the interface font from the settings when
    // system fonts are off and that font can be made, else the desktop font.
    if (!settings.UseDefaultFonts && FontFromSettings(settings.FontName, settings.FontSize))
        return FontBuffer(*settings.FontName, settings.FontSize);
    return DesktopFont();
}

// Turns the settings name back into a toolkit font so the picker shows it.
tk::FontSpec Shown(const PrefsFont& font) { return {FontFamilyOf(font.name), font.size}; }

tk::GadgetSpec Field(GlobalPrefsGadget id, const std::string& text, int maxChars, bool disabled = false) {
    tk::GadgetSpec spec = tk::TextField(id, text, maxChars);
    spec.minWidthDigits = kFieldWidthDigits;
    spec.disabled = disabled;
    return spec;
}

tk::GadgetSpec Number(GlobalPrefsGadget id, int64_t value, int64_t minimum, int64_t maximum,
                      bool disabled = false) {
    tk::GadgetSpec spec = tk::IntegerField(id, value, minimum, maximum);
    spec.minWidthDigits = kNumberWidthDigits;
    spec.disabled = disabled;
    return spec;
}

tk::GadgetSpec Check(GlobalPrefsGadget id, const CatalogEntry& label, bool checked, bool disabled = false) {
    tk::GadgetSpec spec = tk::Checkbox(id, GetString(label), checked);
    spec.disabled = disabled;
    return spec;
}

tk::GadgetSpec FontPicker(GlobalPrefsGadget id, const PrefsFont& font, const CatalogEntry& title, bool disabled) {
    tk::GadgetSpec spec = tk::FontChooser(id, Shown(font), GetString(title));
    spec.disabled = disabled;
    return spec;
}

// A page: its gadgets one below the other, labelled on the left.
class Page {
public:
    Page& Add(tk::GadgetSpec spec, const CatalogEntry* label = nullptr) {
        // A missing label leaves the row's label text empty; returning the page lets the calls
        // chain.
        layout_.children.push_back(tk::Child(std::move(spec), label ? GetString(*label) : std::string()));
        return *this;
    }
    // Moves the gadgets out, so each Page is finished only once.
    tk::LayoutChild Done() { return tk::Child(std::move(layout_)); }

private:
    tk::Layout layout_;
};

tk::LayoutChild GeneralPage(const PrefsValues& v) {
    return Page()
        .Add(Field(GID_GP_ANONYMOUS_PW, v.anonymousPW, kPasswordChars), &MSG_PREFS_ANONYMOUS_PW)
        .Add(Field(GID_GP_VIEW_COMMAND, v.viewCommand, kViewCommandChars), &MSG_PREFS_VIEW_COMMAND)
        .Add(tk::DrawerChooser(GID_GP_LOCAL_DIR, tk::CutToChars(v.localDir, kLocalDirChars),
                               GetString(MSG_SELECT_DOWNLOAD_PATH)),
             &MSG_PREFS_LOCAL_DIR)
        .Add(Number(GID_GP_BUFFER_SIZE, v.bufferSize, kBufferSizeMinimum, kEightDigits), &MSG_PREFS_BUFFER_SIZE)
        .Add(Number(GID_GP_CACHE_SIZE, v.cacheSize, kCacheSizeMinimum, kCacheSizeMaximum), &MSG_PREFS_CACHE_SIZE)
        .Add(Check(GID_GP_DELETE_FILES, MSG_PREFS_DELETE_FILES, v.deleteFiles))
        .Add(Check(GID_GP_NO_PREFS_WARNING, MSG_PREFS_NO_PREFS_WARNING, v.savePrefsSilently))
        .Add(Check(GID_GP_IGNORE_CASE, MSG_PREFS_IGNORE_CASE, v.ignoreCase))
        .Add(Check(GID_GP_BEEP, MSG_PREFS_BEEP, v.displayBeep))
        .Add(Check(GID_GP_PASSIVE, MSG_PREFS_PASSIVE_MODE, v.passiveMode))
        .Done();
}

// The preserve-path box is built unchecked and disabled, and ReadGadgets does not read it.
tk::LayoutChild AminetPage(const PrefsValues& v) {
    // "Preserve filepath" is only shown: its setting is kept as the file has it.
    return Page()
        .Add(Field(GID_GP_HIDE_DRAWERS, v.hideADTPattern, kHidePatternChars), &MSG_PREFS_HIDE_DRAWERS)
        .Add(Check(GID_GP_PRESERVE_PATH, MSG_PREFS_PRESERVE_PATH, false, true))
        .Add(Check(GID_GP_SHOW_MOTD, MSG_PREFS_SHOW_MOTD, v.showMOTD))
        .Add(Check(GID_GP_GET_README, MSG_PREFS_GET_README, v.getReadme))
        .Done();
}

// The font pickers show fontBuffer and listFontBuffer, not the fields of `v`, so the buffers must
// be filled before this runs; both are disabled while system fonts are checked.
tk::LayoutChild DisplayPage(const PrefsValues& v) {
    return Page()
        .Add(Check(GID_GP_DEFAULT_SCREEN, MSG_PREFS_DEFAULT_SCREEN, v.openOnDefaultScreen))
        .Add(Field(GID_GP_PUBSCREEN, v.pubScreen, kPubScreenChars, v.openOnDefaultScreen), &MSG_PREFS_PUBSCREEN)
        .Add(Check(GID_GP_SYSTEM_FONTS, MSG_PREFS_SYSTEM_FONTS, v.useDefaultFonts))
        .Add(FontPicker(GID_GP_FONT, fontBuffer, MSG_PREFS_INTERFACE_FONT, v.useDefaultFonts),
             &MSG_PREFS_INTERFACE_FONT)
        .Add(FontPicker(GID_GP_LIST_FONT, listFontBuffer, MSG_PREFS_LIST_FONT, v.useDefaultFonts),
             &MSG_PREFS_LIST_FONT)
        .Add(Check(GID_GP_TOOLBAR_GRAPHICS, MSG_PREFS_TOOLBAR_GRAPHICS, v.toolBar))
        .Add(Check(GID_GP_TOOLBAR_TEXT, MSG_PREFS_TOOLBAR_TEXT, v.toolBarText))
        .Done();
}

// The proxy settings are only shown; the settings file changes them.
tk::LayoutChild ProxyPage(const PrefsValues& v) {
    // Disables every gadget on this page; ReadGadgets still reads them, so their opening values
    // reach ApplyPrefsValues unchanged.
    constexpr bool kShownOnly = true;
    return Page()
        .Add(Field(GID_GP_PROXY_HOST, v.proxyServer, kProxyHostChars, kShownOnly), &MSG_PREFS_PROXY_HOST)
        .Add(Number(GID_GP_PROXY_PORT, v.proxyPort, kSixCharsNegative, kSixDigits, kShownOnly),
             &MSG_PREFS_PROXY_PORT)
        .Add(Check(GID_GP_DEFAULT_PROXY, MSG_PREFS_DEFAULT_PROXY, v.defaultProxy, kShownOnly))
        .Done();
}

tk::LayoutChild LogPage(const PrefsValues& v) {
    return Page()
        .Add(Check(GID_GP_SHOW_LOG, MSG_PREFS_SHOW_LOG, v.log))
        .Add(Number(GID_GP_LOG_LINES, v.logLines, kLogLinesMinimum, kSixDigits, !v.log), &MSG_PREFS_LOG_LINES)
        .Done();
}

// The pages are pushed in the order of the tab labels and of GlobalPrefsPage, because a tab
// event's code is handed to the paged group as the page number.
tk::Layout BuildLayout(const PrefsValues& v) {
    tk::Layout pages;
    pages.pagedId = GID_GP_PAGES;
    pages.children.push_back(GeneralPage(v));
    pages.children.push_back(AminetPage(v));
    pages.children.push_back(DisplayPage(v));
    pages.children.push_back(ProxyPage(v));
    pages.children.push_back(LogPage(v));

    tk::Layout buttons;
    buttons.orientation = tk::Orientation::Horizontal;
    buttons.children.push_back(tk::Child(tk::Button(GID_GP_OK, GetString(MSG_OK_KEYED)), {}, 1));
    buttons.children.push_back(tk::Child(tk::Button(GID_GP_CANCEL, GetString(MSG_CANCEL_KEYED)), {}, 1));

    tk::Layout layout;
    layout.children.push_back(tk::Child(tk::TabBar(GID_GP_TABS,
                                                   {GetString(MSG_PREFS_TAB_GENERAL), GetString(MSG_PREFS_TAB_AMINET),
                                                    GetString(MSG_PREFS_TAB_DISPLAY), GetString(MSG_PREFS_TAB_PROXY),
                                                    GetString(MSG_PREFS_TAB_LOG)},
                                                   PREFS_PAGE_GENERAL)));
    layout.children.push_back(tk::Child(std::move(pages), {}, 1));
    layout.children.push_back(tk::Child(std::move(buttons)));
    return layout;
}

std::string Text(GlobalPrefsGadget id) { return tk::GadgetText(prefsWindow, id); }
int64_t Value(GlobalPrefsGadget id) { return tk::GadgetValue(prefsWindow, id); }
// Any non-zero gadget value counts as checked.
bool Checked(GlobalPrefsGadget id) { return Value(id) != 0; }

// Every field is read, the disabled ones too; the fonts come from the buffers, since the pickers
// carry only what is shown.
PrefsValues ReadGadgets() {
    PrefsValues v;
    v.anonymousPW = Text(GID_GP_ANONYMOUS_PW);
    v.viewCommand = Text(GID_GP_VIEW_COMMAND);
    v.localDir = Text(GID_GP_LOCAL_DIR);
    v.proxyServer = Text(GID_GP_PROXY_HOST);
    v.hideADTPattern = Text(GID_GP_HIDE_DRAWERS);
    v.pubScreen = Text(GID_GP_PUBSCREEN);
    v.font = fontBuffer;
    v.listFont = listFontBuffer;
    v.proxyPort = Value(GID_GP_PROXY_PORT);
    v.logLines = Value(GID_GP_LOG_LINES);
    v.bufferSize = Value(GID_GP_BUFFER_SIZE);
    v.cacheSize = Value(GID_GP_CACHE_SIZE);
    v.defaultProxy = Checked(GID_GP_DEFAULT_PROXY);
    v.log = Checked(GID_GP_SHOW_LOG);
    v.savePrefsSilently = Checked(GID_GP_NO_PREFS_WARNING);
    v.displayBeep = Checked(GID_GP_BEEP);
    v.deleteFiles = Checked(GID_GP_DELETE_FILES);
    v.ignoreCase = Checked(GID_GP_IGNORE_CASE);
    v.showMOTD = Checked(GID_GP_SHOW_MOTD);
    v.getReadme = Checked(GID_GP_GET_README);
    v.useDefaultFonts = Checked(GID_GP_SYSTEM_FONTS);
    v.openOnDefaultScreen = Checked(GID_GP_DEFAULT_SCREEN);
    v.toolBar = Checked(GID_GP_TOOLBAR_GRAPHICS);
    v.toolBarText = Checked(GID_GP_TOOLBAR_TEXT);
    v.passiveMode = Checked(GID_GP_PASSIVE);
    return v;
}

// A requester closed without a pick leaves the buffer as it was.
void PickFont(GlobalPrefsGadget id, PrefsFont& buffer) {
    if (!tk::OpenGadgetRequester(prefsWindow, id)) return;
    const tk::FontSpec picked = tk::GadgetFont(prefsWindow, id);
    buffer = FontBuffer(SettingsFontName(picked.family), picked.pointSize);
    // Shows the cut and clamped buffer back, so the picker matches what OK will store.
    tk::SetGadgetFont(prefsWindow, id, Shown(buffer));
}

bool HandleRawInput(const tk::RawInput& input) { return HandleDialogKeys(prefsWindow, kHelpNode, input); }

enum class Outcome { Open, Confirmed, Cancelled };

Outcome HandleEvent(const tk::InputEvent& event) {
    if (event.cls == tk::EventClass::Close) return Outcome::Cancelled;
    if (event.cls != tk::EventClass::GadgetUp) return Outcome::Open;
    // For checkboxes the code is the new state; for the tab bar it is the page number.
    const bool on = event.code != 0;
    switch (event.gadget) {
        case GID_GP_OK: return Outcome::Confirmed;
        case GID_GP_CANCEL: return Outcome::Cancelled;
        case GID_GP_TABS: tk::SetGadgetValue(prefsWindow, GID_GP_PAGES, event.code); break;
        case GID_GP_DEFAULT_SCREEN: tk::SetGadgetDisabled(prefsWindow, GID_GP_PUBSCREEN, on); break;
        case GID_GP_SYSTEM_FONTS:
            tk::SetGadgetDisabled(prefsWindow, GID_GP_FONT, on);
            tk::SetGadgetDisabled(prefsWindow, GID_GP_LIST_FONT, on);
            break;
        // Log lines are editable only while the log is on, the reverse of the two switches above.
        case GID_GP_SHOW_LOG: tk::SetGadgetDisabled(prefsWindow, GID_GP_LOG_LINES, !on); break;
        case GID_GP_LOCAL_DIR:
            // A drawer picked in the requester is cut to 99 characters, as at build time.
            if (tk::OpenGadgetRequester(prefsWindow, GID_GP_LOCAL_DIR))
                tk::SetGadgetText(prefsWindow, GID_GP_LOCAL_DIR,
                                  tk::CutToChars(Text(GID_GP_LOCAL_DIR), kLocalDirChars));
            break;
        case GID_GP_FONT: PickFont(GID_GP_FONT, fontBuffer); break;
        case GID_GP_LIST_FONT: PickFont(GID_GP_LIST_FONT, listFontBuffer); break;
        default: break;
    }
    return Outcome::Open;
}

Outcome RunInputLoop() {
    for (;;) {
        // SIG_TERM is tested first, so it wins when both signals arrive together.
        const WaitResult woke = Wait(SIG_WINDOW | SIG_TERM);
        // Told to end: nothing entered here is kept.
        if (woke.signals & SIG_TERM) return Outcome::Cancelled;
        if (!(woke.signals & SIG_WINDOW)) continue;
        // Serves the main window's input on each wake so it keeps working behind this modal
        // window.
        HandleMainWindowInput(false);
        tk::InputEvent event;
        // Drains every queued event before waiting again, returning at the first that ends the
        // window.
        while (tk::NextEvent(prefsWindow, event)) {
            const Outcome outcome = HandleEvent(event);
            if (outcome != Outcome::Open) return outcome;
        }
    }
}

// The fonts, the toolbar, the log and the screen are read only when the
// main window is built.
void ReopenMainWindow() {
    // Closing first keeps the geometry and log pane height, which the rebuilt window reopens with;
    // it is then built from the new settings.
    CloseMainWindow();
    // Without its main window the program cannot go on.
    if (OpenMainWindow(false) == 0) quitRequested = true;
}

}  // namespace

// Only raises the two flags, never clears them; reopenMainWindow is cleared when the window opens.
void ApplyGlobalPrefs() {
    if (prefsWindow == tk::kNoWindow) return;
    const PrefsApplied applied = ApplyPrefsValues(ReadGadgets(), openedWith, settings);
    if (applied.changed) settingsChanged = true;
    if (applied.reopen) reopenMainWindow = true;
}

bool OpenGlobalPrefs() {
    // An open window returns false before reopenMainWindow is touched.
    if (prefsWindow != tk::kNoWindow) return false;
    reopenMainWindow = false;
    // A font not set shows the desktop font, and the list font falls back as ListFontInUse picks
    // it.
    const PrefsValues values = PrefsValuesOf(settings, DesktopFont(), ListFontInUse());
    fontBuffer = FontBuffer(values.font.name, values.font.size);
    listFontBuffer = FontBuffer(values.listFont.name, values.listFont.size);
    // openedWith keeps the cut and clamped buffers, so a picker left alone compares equal in
    // ApplyPrefsValues even when a name longer than 40 characters was cut.
    openedWith = values;
    openedWith.font = fontBuffer;
    openedWith.listFont = listFontBuffer;

    tk::WindowSpec spec;
    spec.title = GetString(MSG_PREFS_TITLE);
    spec.centreOver = MainWindowId();
    spec.modal = true;
    // Built after the buffers are filled, because DisplayPage reads them.
    spec.layout = BuildLayout(values);
    prefsWindow = tk::OpenWindow(spec);
    if (prefsWindow == tk::kNoWindow) return false;
    tk::SetRawInputHook(prefsWindow, HandleRawInput);
    tk::WindowToFront(prefsWindow);
    BusyPointerOn();

    // Applied before closing, because ApplyGlobalPrefs reads the gadgets and needs prefsWindow
    // set.
    if (RunInputLoop() == Outcome::Confirmed) ApplyGlobalPrefs();

    tk::CloseWindow(prefsWindow);
    prefsWindow = tk::kNoWindow;
    BusyPointerOff();
    // Reopens after the busy pointer is switched off on the old main window, which this replaces.
    if (reopenMainWindow) ReopenMainWindow();
    return true;
}

tk::WindowId GlobalPrefsWindowId() { return prefsWindow; }

}  // namespace vorlix
