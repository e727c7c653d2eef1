#pragma once
// The one record of user preferences, its defaults and the flags that decide
// the save prompt at exit and the rebuild of the Hotlist menu.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

using OptText = std::optional<std::string>;  // unset when empty optional

// Set and not empty.
inline bool HasText(const OptText& text) { return text && !text->empty(); }

// A server certificate the user accepted for a connection without a
// site-list entry: one per host and port.
struct TrustedServerCertificate {
    std::string host;
    int32_t port = 0;
    std::string fingerprint;  // SHA-256, hex pairs joined by colons
};

using TrustedCertificateList = std::vector<TrustedServerCertificate>;

struct Settings {
    OptText LocalDir;
    OptText AnonymousPW;
    OptText LoginName;
    OptText DefaultSite;
    OptText ProxyServer;
    OptText ViewCommand;
    OptText HideADTPattern;
    OptText LogFile;
    bool Showdotfiles = false;
    int32_t ProxyPort = 0;
    bool DefaultProxy = false;
    bool IgnoreCase = false;
    int32_t Cookie = 0;
    uint8_t CacheSize = 0;
    bool ShowAllADTFiles = false;
    bool PreserveAminetDir = false;
    bool DeleteFiles = false;
    bool DisplayBeep = false;
    bool ShowMOTD = false;
    bool GetReadme = false;
    bool ToolBar = false;
    bool ToolBarText = false;
    bool UseDefaultFonts = false;
    bool OpenOnDefaultScreen = false;
    bool Log = false;
    int32_t LogLines = 0;
    bool SavePrefsSilently = false;
    uint32_t BufferSize = 0;
    int32_t SortMode = 0;
    uint32_t LastAminetDate = 0;
    uint32_t LastAMOTD = 0;
    int16_t LeftEdge = 0, TopEdge = 0, Width = 0, Height = 0;
    int16_t SLLeftEdge = 0, SLTopEdge = 0, SLWidth = 0, SLHeight = 0;
    // Height in pixels of the main window's part below the splitter (the
    // Local drawer and the log); 0: as the window lays it out.
    int32_t LogPaneHeight = 0;
    OptText FontName;
    uint16_t FontSize = 0;
    OptText ListFontName;
    uint16_t ListFontSize = 0;
    OptText PubScreen;
    // Data connections: 0 the server connects to us (PORT/EPRT), 1 we
    // connect to the server (EPSV/PASV). A site's DataMode can override it.
    bool PassiveMode = false;
    // Entries one listing may bring; a longer listing is stopped there,
    // keeping what was read. 0 reads as kDefaultMaxListingEntries.
    uint32_t MaxListingEntries = 0;
    // Certificates trusted for connections by address (an "ftp://" address,
    // a script's CONNECT); site-list entries keep their own.
    TrustedCertificateList TrustedCertificates;
};

inline constexpr uint32_t kDefaultMaxListingEntries = 5000000;

extern Settings settings;
extern std::string settingsPath;
extern bool settingsChanged;
extern bool hotlistStale;
extern OptText anonymousDefault;  // generated "user@host", or unset

// Fresh defaults: used when no settings file exists. `toolbarImagesPresent`
// is the default of ToolBar.
void SetDefaultSettings(bool toolbarImagesPresent);
// The values a settings file yields for keys it lacks.
Settings MissingKeySettings();
// Invariants after any read: CacheSize never 0, BufferSize at least 8192,
// MaxListingEntries never 0.
void NormaliseSettings(Settings& s);
// An Amiga viewer ("SYS:Utilities/MultiView ...", letter case ignored) as
// the ViewCommand of a loaded or imported file gives way to the fresh
// default, which works on a desktop. The old command when it was replaced.
OptText ReplaceAmigaViewCommand(Settings& s);
// Frees LocalDir, AnonymousPW, LoginName, DefaultSite, ProxyServer and
// ViewCommand.
void ReleaseSettingsStrings(Settings& s);

}  // namespace vorlix
