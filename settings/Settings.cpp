#include "settings/Settings.h"

namespace vorlix {

Settings settings;
std::string settingsPath;
bool settingsChanged = false;
bool hotlistStale = false;
OptText anonymousDefault;

namespace {
constexpr const char* kDefaultFont = "DejaVu Sans.font";
constexpr const char* kDefaultViewCommand = "SYS:Utilities/MultiView %F";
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
    s.Width = 800;
    s.Height = 400;
    s.FontName = kDefaultFont;
    s.FontSize = 16;
    s.ListFontName = kDefaultFont;
    s.ListFontSize = 16;
    s.PubScreen = "Workbench";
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
    return s;
}

void NormaliseSettings(Settings& s) {
    if (s.CacheSize == 0) s.CacheSize = 5;
    if (s.BufferSize < kMinBufferSize) s.BufferSize = kMinBufferSize;
    if (s.MaxListingEntries == 0) s.MaxListingEntries = kDefaultMaxListingEntries;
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
