/*
 * Moves preference values between the Settings record and the flat PrefsValues that the
 * preferences window edits. PrefsValuesOf copies them out, turning unset texts into empty strings
 * and unset fonts into the given fallbacks. ApplyPrefsValues writes each one back through a Taker,
 * which writes only values that differ. The Taker records in PrefsApplied whether anything changed
 * and whether any change asks for a reopen. An empty text is stored as unset.
 */
#include "ui/GlobalPrefsApply.h"

#include "platform/AsciiText.h"

namespace vorlix {

namespace {

// Each Take* replaces the setting when it differs and says so.
class Taker {
public:
    explicit Taker(PrefsApplied& applied) : applied_(applied) {}

    // The comparison happens after the cast to Field, so values that are equal once narrowed count
    // as unchanged.
    template <class Field, class Value>
    void Number(Field& setting, Value value, bool reopens = false) {
        const auto narrowed = static_cast<Field>(value);
        if (setting == narrowed) return;
        setting = narrowed;
        Changed(reopens);
    }

    // Unset and empty compare equal, so emptying an unset text changes nothing; a change stores
    // the buffer, or unset when it is empty.
    void Text(OptText& setting, const std::string& buffer, bool reopens = false, bool caseMatters = false) {
        if (!PrefsTextChanged(setting, buffer, caseMatters)) return;
        setting = Stored(buffer);
        Changed(reopens);
    }

    // An unset name whose edited font still equals the one the window opened with stays unset, so
    // the fallback shown is not written back as a choice. Otherwise the name goes through
    // PrefsTextChanged and the size is compared exactly; any change asks for a reopen.
    void Font(OptText& name, uint16_t& size, const PrefsFont& font, const PrefsFont& opened) {
        if (!name && font == opened) return;
        if (!PrefsTextChanged(name, font.name) && size == font.size) return;
        name = Stored(font.name);
        size = font.size;
        Changed(true);
    }

private:
    // Empty means unset, so an empty string from PrefsValuesOf goes back to nullopt.
    static OptText Stored(const std::string& buffer) {
        if (buffer.empty()) return std::nullopt;
        return buffer;
    }
    void Changed(bool reopens) {
        applied_.changed = true;
        // Sticky: once one change asks for a reopen, later changes without it keep the flag set.
        applied_.reopen = applied_.reopen || reopens;
    }

    PrefsApplied& applied_;
};

PrefsFont FontOr(const OptText& name, uint16_t size, const PrefsFont& fallback) {
    if (!name) return fallback;
    return {*name, size};
}

}  // namespace

PrefsValues PrefsValuesOf(const Settings& s, const PrefsFont& interfaceFallback, const PrefsFont& listFallback) {
    PrefsValues v;
    v.anonymousPW = s.AnonymousPW.value_or(std::string());
    v.viewCommand = s.ViewCommand.value_or(std::string());
    v.localDir = s.LocalDir.value_or(std::string());
    v.proxyServer = s.ProxyServer.value_or(std::string());
    v.hideADTPattern = s.HideADTPattern.value_or(std::string());
    v.pubScreen = s.PubScreen.value_or(std::string());
    v.font = FontOr(s.FontName, s.FontSize, interfaceFallback);
    v.listFont = FontOr(s.ListFontName, s.ListFontSize, listFallback);
    v.proxyPort = s.ProxyPort;
    v.logLines = s.LogLines;
    v.bufferSize = s.BufferSize;
    v.cacheSize = s.CacheSize;
    v.defaultProxy = s.DefaultProxy;
    v.log = s.Log;
    v.savePrefsSilently = s.SavePrefsSilently;
    v.displayBeep = s.DisplayBeep;
    v.deleteFiles = s.DeleteFiles;
    v.ignoreCase = s.IgnoreCase;
    v.showMOTD = s.ShowMOTD;
    v.getReadme = s.GetReadme;
    v.useDefaultFonts = s.UseDefaultFonts;
    v.openOnDefaultScreen = s.OpenOnDefaultScreen;
    v.toolBar = s.ToolBar;
    v.toolBarText = s.ToolBarText;
    v.passiveMode = s.PassiveMode;
    return v;
}

// Unset equals empty. Without caseMatters, the size check runs first, so texts of different
// lengths count as changed without comparing characters: "ram:" against "RAM:" is unchanged, while
// "ram:" against "ram:x" is changed.
bool PrefsTextChanged(const OptText& setting, std::string_view buffer, bool caseMatters) {
    if (!setting) return !buffer.empty();
    if (caseMatters) return *setting != buffer;
    return setting->size() != buffer.size() || !EqualsIgnoringAsciiCase(*setting, buffer);
}

PrefsApplied ApplyPrefsValues(const PrefsValues& v, const PrefsValues& opened, Settings& s) {
    PrefsApplied applied;
    Taker take(applied);
    constexpr bool kReopens = true;
    constexpr bool kCaseMatters = true;
    take.Number(s.DefaultProxy, v.defaultProxy);
    take.Number(s.Log, v.log, kReopens);
    take.Number(s.SavePrefsSilently, v.savePrefsSilently);
    take.Number(s.DisplayBeep, v.displayBeep);
    take.Number(s.DeleteFiles, v.deleteFiles);
    take.Number(s.IgnoreCase, v.ignoreCase);
    take.Text(s.AnonymousPW, v.anonymousPW);
    // Command and directory texts compare with case, so an edit that changes only case is still
    // taken.
    take.Text(s.ViewCommand, v.viewCommand, !kReopens, kCaseMatters);
    take.Text(s.LocalDir, v.localDir, !kReopens, kCaseMatters);
    take.Text(s.ProxyServer, v.proxyServer);
    take.Number(s.ProxyPort, v.proxyPort);
    take.Number(s.LogLines, v.logLines);
    take.Text(s.HideADTPattern, v.hideADTPattern);
    take.Font(s.FontName, s.FontSize, v.font, opened.font);
    take.Font(s.ListFontName, s.ListFontSize, v.listFont, opened.listFont);
    take.Number(s.ShowMOTD, v.showMOTD);
    take.Number(s.GetReadme, v.getReadme);
    take.Number(s.BufferSize, v.bufferSize);
    take.Number(s.CacheSize, v.cacheSize);
    take.Number(s.UseDefaultFonts, v.useDefaultFonts, kReopens);
    take.Number(s.OpenOnDefaultScreen, v.openOnDefaultScreen, kReopens);
    take.Number(s.ToolBar, v.toolBar, kReopens);
    take.Number(s.ToolBarText, v.toolBarText, kReopens);
    take.Text(s.PubScreen, v.pubScreen, kReopens);
    take.Number(s.PassiveMode, v.passiveMode);
    return applied;
}

}  // namespace vorlix
