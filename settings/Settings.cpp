#include "settings/Settings.h"

#include <string_view>
#include <utility>

#include "platform/AsciiText.h"

namespace vorlix {

Settings settings;
std::string settingsPath;
bool settingsChanged = false;
bool hotlistStale = false;
OptText anonymousDefault;

namespace {
constexpr const char* kDefaultFont = "DejaVu Sans.font";
// The desktop's opener: it picks the program the user chose for the type.
constexpr const char* kDefaultViewCommand = "xdg-open %F";
constexpr uint32_t kMinBufferSize = 8192;
}  // namespace

void SetDefaultSettings(bool toolbarImagesPresent) {
    Settings s;
    s.LocalDir = "RAM:";
    s.AnonymousPW = anonymousDefault;
    s.ViewCommand = kDefaultViewCommand;
    s.ProxyPort = 21;
    s.IgnoreCase = true;
    s.CacheSize = 1;
    s.PreserveAminetDir = true;
    s.DeleteFiles = true;
    s.ShowMOTD = true;
    s.GetReadme = true;
    s.ToolBar = toolbarImagesPresent;
    s.ToolBarText = true;
    s.UseDefaultFonts = true;
    s.OpenOnDefaultScreen = true;
    s.Log = true;
    s.LogLines = 200;
    s.BufferSize = kMinBufferSize;
    s.MaxListingEntries = kDefaultMaxListingEntries;
    s.LeftEdge = 50;
    s.TopEdge = 50;
    // No size at first: the main window fits its contents, a file list of
    // about 25 rows.
    s.Width = 0;
    s.Height = 0;
    s.FontName = kDefaultFont;
    s.FontSize = 16;
    s.ListFontName = kDefaultFont;
    s.ListFontSize = 16;
    s.PubScreen = "Workbench";
    // Behind a home router or NAT the server cannot connect back.
    s.PassiveMode = true;
    settings = std::move(s);
}

Settings MissingKeySettings() {
    Settings s;
    s.LocalDir = "RAM:";
    s.AnonymousPW = "user@example";
    s.ViewCommand = kDefaultViewCommand;
    s.ProxyPort = 21;
    s.CacheSize = 5;
    s.ToolBar = true;
    s.ToolBarText = true;
    s.UseDefaultFonts = true;
    s.OpenOnDefaultScreen = true;
    s.Log = true;
    s.LogLines = 200;
    s.BufferSize = 16384;
    s.MaxListingEntries = kDefaultMaxListingEntries;
    s.Width = 640;
    s.Height = 480;
    s.FontName = kDefaultFont;
    s.FontSize = 14;
    s.ListFontName = kDefaultFont;
    s.ListFontSize = 14;
    s.PubScreen = "Workbench";
    // Every file this program writes names PassiveMode; one without it is
    // written by hand and gets what works behind NAT.
    s.PassiveMode = true;
    return s;
}

void NormaliseSettings(Settings& s) {
    if (s.CacheSize == 0) s.CacheSize = 5;
    if (s.BufferSize < kMinBufferSize) s.BufferSize = kMinBufferSize;
    if (s.MaxListingEntries == 0) s.MaxListingEntries = kDefaultMaxListingEntries;
}

OptText ReplaceAmigaViewCommand(Settings& s) {
    constexpr std::string_view kAmigaViewer = "SYS:Utilities/MultiView";
    if (!s.ViewCommand) return std::nullopt;
    const std::string_view command = *s.ViewCommand;
    if (command.size() < kAmigaViewer.size() ||
        !EqualsIgnoringAsciiCase(command.substr(0, kAmigaViewer.size()), kAmigaViewer))
        return std::nullopt;
    const std::string_view rest = command.substr(kAmigaViewer.size());
    if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') return std::nullopt;
    return std::exchange(s.ViewCommand, std::string(kDefaultViewCommand));
}

void ReleaseSettingsStrings(Settings& s) {
    s.LocalDir.reset();
    s.AnonymousPW.reset();
    s.LoginName.reset();
    s.DefaultSite.reset();
    s.ProxyServer.reset();
    s.ViewCommand.reset();
}

}  // namespace vorlix
