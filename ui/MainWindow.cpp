#include "ui/MainWindow.h"

#include <string>

#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "core/StartupOptions.h"
#include "ftp/ControlConnection.h"
#include "ftp/RemoteSession.h"
#include "listing/FileListView.h"
#include "platform/Assign.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/SaturatingSum.h"
#include "settings/Settings.h"
#include "ui/FileListGadget.h"
#include "ui/LogList.h"
#include "ui/MainTitle.h"
#include "ui/MenuStrip.h"
#include "ui/SettingsFont.h"
#include "ui/Toolbar.h"
#include "ui/WelcomeList.h"
#include "ui/toolkit/Images.h"
#include "ui/toolkit/ListView.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

bool quitRequested = false;
int lastClickedRow = -1;
namespace {

namespace tk = toolkit;

constexpr int kSiteMaxChars = 98;
constexpr int kDrawerMaxChars = 119;
constexpr int kFileListMinLines = 6;
constexpr int kFileListOpeningLines = 25;
constexpr int kLogMinLines = 5;
// The lock beside "Encrypted (TLS)": the icon theme's, else U+1F512 LOCK
// in the text.
constexpr const char* kLockIcons[] = {"security-high", "emblem-locked"};
constexpr const char* kLockSymbol = "\U0001F512";

tk::WindowId mainWindow = tk::kNoWindow;
MainState mainWindowState = MainState::Unset;
// Position and size at the last close in this run; zero fields: none.
tk::Geometry lastGeometry;
// Height below the splitter at the last close in this run; 0: none.
int lastLogPaneHeight = 0;
// The theme's lock while the window is open; kNoImage when it has none.
tk::ImageId lockImage = tk::kNoImage;

// The screen named by PUBSCREEN, else the default one or the PubScreen
// setting; an empty or unknown name means the primary screen.
std::string ScreenName() {
    if (startupOptions.pubScreen) return *startupOptions.pubScreen;
    if (settings.OpenOnDefaultScreen || !settings.PubScreen) return {};
    return *settings.PubScreen;
}

// The session's local drawer, or the LocalDir setting before a session
// chose one.
std::string LocalDirPath() {
    if (!sessionState.localDir.empty()) return ResolvePath(sessionState.localDir).value_or(std::string());
    if (!settings.LocalDir) return {};
    return ResolvePath(*settings.LocalDir).value_or(std::string());
}

// What the label beside the Site field says while the session's control
// connection is protected, else nothing (which hides its icon too).
std::string EncryptionText() {
    if (!SessionConnected() || !SessionConnection().tls.control) return {};
    if (lockImage != tk::kNoImage) return GetString(MSG_SESSION_ENCRYPTED);
    return std::string(kLockSymbol) + " " + GetString(MSG_SESSION_ENCRYPTED);
}

tk::ImageId LoadLockImage() {
    for (const char* name : kLockIcons)
        if (const tk::ImageId image = tk::LoadThemeImage(name, false); image != tk::kNoImage) return image;
    return tk::kNoImage;
}

void FreeLockImage() {
    if (lockImage != tk::kNoImage) tk::FreeImage(lockImage);
    lockImage = tk::kNoImage;
}

void ShowEncryption() {
    if (mainWindow != tk::kNoWindow) tk::SetGadgetText(mainWindow, GID_ENCRYPTION, EncryptionText());
}

tk::Geometry OpeningGeometry() {
    auto pick = [](int remembered, int fromSettings) { return remembered != 0 ? remembered : fromSettings; };
    return {pick(lastGeometry.left, settings.LeftEdge), pick(lastGeometry.top, settings.TopEdge),
            pick(lastGeometry.width, settings.Width), pick(lastGeometry.height, settings.Height)};
}

tk::Layout BuildLayout() {
    const std::optional<tk::FontSpec> interfaceFont =
        settings.UseDefaultFonts ? std::nullopt : FontFromSettings(settings.FontName, settings.FontSize);
    std::optional<tk::FontSpec> listFont =
        settings.UseDefaultFonts ? std::nullopt : FontFromSettings(settings.ListFontName, settings.ListFontSize);
    if (!listFont) listFont = interfaceFont;

    tk::Layout layout;
    layout.font = interfaceFont;
    // A window rebuilt during a session (new preferences) shows that
    // session's site and directory again; before the first one both are empty.
    tk::Layout siteRow;
    siteRow.orientation = tk::Orientation::Horizontal;
    siteRow.children.push_back(tk::Child(tk::TextField(GID_SITE, SessionRemote().siteName, kSiteMaxChars), {}, 1));
    tk::GadgetSpec encryption = tk::Label(EncryptionText());
    encryption.id = GID_ENCRYPTION;
    encryption.image = lockImage;
    siteRow.children.push_back(tk::Child(std::move(encryption)));
    layout.children.push_back(tk::Child(std::move(siteRow), GetString(MSG_SITE_KEYED)));

    tk::Layout drawerRow;
    drawerRow.orientation = tk::Orientation::Horizontal;
    tk::GadgetSpec drawer = tk::TextField(GID_DRAWER, SessionRemote().remoteDir, kDrawerMaxChars);
    drawer.disabled = true;
    tk::GadgetSpec cachedDirs = tk::Chooser(GID_DIRCHOOSER, {}, 0);
    cachedDirs.disabled = true;
    drawerRow.children.push_back(tk::Child(std::move(drawer), {}, 1));
    drawerRow.children.push_back(tk::Child(std::move(cachedDirs)));
    layout.children.push_back(tk::Child(std::move(drawerRow), GetString(MSG_MAIN_DRAWER)));

    // A toolbar of text buttons stands in when the images are off.
    if (settings.ToolBar || settings.ToolBarText)
        layout.children.push_back(tk::Child(tk::Toolbar(GID_TOOLBAR, BuildToolbar())));

    tk::GadgetSpec fileList = tk::ListView(GID_FILELIST, {tk::ListColumn{}});
    fileList.multiSelect = true;
    fileList.text = GetString(MSG_MENU_FILES);
    fileList.font = listFont;
    tk::LayoutChild files = tk::Child(std::move(fileList), {}, 1, kFileListMinLines);
    files.preferredLines = kFileListOpeningLines;

    tk::LayoutChild localDrawer = tk::Child(
        tk::DrawerChooser(GID_LOCALDRAWER, LocalDirPath(), GetString(MSG_SELECT_DOWNLOAD_PATH)),
        GetString(MSG_MAIN_LOCAL_DRAWER));
    if (!settings.Log) {
        layout.children.push_back(std::move(files));
        layout.children.push_back(std::move(localDrawer));
        return layout;
    }
    // A splitter parts the file list from the Local drawer and the log; the
    // file list takes what the window gains.
    tk::GadgetSpec log = tk::ListView(GID_LOG, {tk::ListColumn{}});
    log.readOnly = true;
    log.text = GetString(MSG_PREFS_TAB_LOG);
    log.font = listFont;
    tk::Layout lower;
    lower.children.push_back(std::move(localDrawer));
    lower.children.push_back(tk::Child(std::move(log), {}, 1, kLogMinLines));
    tk::Layout split;
    split.splitId = GID_SPLIT;
    split.children.push_back(std::move(files));
    split.children.push_back(tk::Child(std::move(lower)));
    layout.children.push_back(tk::Child(std::move(split), {}, 1));
    return layout;
}

void ShowWelcomeList() { tk::AttachList(mainWindow, GID_FILELIST, &WelcomeRows(), {tk::ListColumn{}}); }

// The drop-down offers the cached directories, most recent first.
void ShowCachedDirs(const std::vector<std::string>& labels) {
    if (mainWindow != tk::kNoWindow) tk::SetChooserChoices(mainWindow, GID_DIRCHOOSER, labels);
}

// The Drawer field and the drop-down serve a connected session, except in
// Aminet mode, whose index has no directories to change to.
void EnableDirectoryGadgets(MainState state) {
    const bool enabled =
        (state == MainState::Connected || state == MainState::RowsTagged) && !sessionState.aminetMode;
    tk::SetGadgetDisabled(mainWindow, GID_DRAWER, !enabled);
    tk::SetGadgetDisabled(mainWindow, GID_DIRCHOOSER, !enabled);
}

}  // namespace

int OpenMainWindow(bool iconified) {
    if (mainWindow != tk::kNoWindow) return tk::WindowIconified(mainWindow) ? 1 : 2;
    if (!logList.empty()) ClearLog();
    BuildWelcomeList();
    lastClickedRow = -1;

    lockImage = LoadLockImage();
    tk::WindowSpec spec;
    spec.title = GetString(MSG_VORLIX_TITLE);
    spec.screen = ScreenName();
    spec.geometry = OpeningGeometry();
    spec.iconifyGadget = true;
    spec.acceptDrops = true;
    spec.iconified = iconified;
    spec.layout = BuildLayout();
    mainWindow = tk::OpenWindow(spec);
    if (mainWindow == tk::kNoWindow) {
        FreeWelcomeList();
        FreeLockImage();
        return 0;
    }
    InstallFileListView(mainWindow, GID_FILELIST);
    if (fileList && !fileList->rows.empty()) {
        ShowDirList(true);
    } else {
        ShowWelcomeList();
    }
    dirCache.SetLabelsHandler(ShowCachedDirs);
    ShowCachedDirs(dirCache.Labels());
    if (settings.Log) AttachLogView(mainWindow, GID_LOG);
    // The splitter where the user left it, in this run or the last.
    const int logPane = lastLogPaneHeight > 0 ? lastLogPaneHeight : settings.LogPaneHeight;
    if (settings.Log && logPane > 0) tk::SetSplitSizes(mainWindow, GID_SPLIT, {0, logPane});
    tk::SetRawInputHook(mainWindow, MainWindowKeyHook);
    RebuildMenus();

    const MainState carried = mainWindowState == MainState::Connected || mainWindowState == MainState::RowsTagged
                                  ? mainWindowState
                                  : MainState::NotConnected;
    mainWindowState = MainState::Unset;
    SetMainWindowState(carried);
    if (iconified) return 1;
    UpdateMainTitle();
    return 2;
}

void CloseMainWindow() {
    if (mainWindow == tk::kNoWindow) return;
    tk::Geometry g;
    if (tk::WindowGeometry(mainWindow, g)) lastGeometry = g;
    if (const int logPane = MainWindowLogPaneHeight(); logPane > 0) lastLogPaneHeight = logPane;
    DetachLogView();
    tk::DetachList(mainWindow, GID_FILELIST);
    tk::CloseWindow(mainWindow);
    mainWindow = tk::kNoWindow;
    RemoveFileListView();
    FreeToolbar();
    FreeWelcomeList();
    FreeLockImage();
}

bool MainWindowOpen() { return mainWindow != tk::kNoWindow && !tk::WindowIconified(mainWindow); }

tk::WindowId MainWindowId() { return mainWindow; }

void UpdateMainTitle() {
    // Without a listing the title keeps what it said last; an empty
    // directory is a listing with nothing tagged.
    if (!fileList) return;
    long tagged = 0;
    int64_t taggedBytes = 0;
    for (size_t i = 0; i < fileList->rows.size(); ++i) {
        const DirEntry* entry = fileList->Entry(i);
        if (!fileList->rows[i].tagged || !entry) continue;
        ++tagged;
        if (entry->size != -1) taggedBytes = SaturatingAdd(taggedBytes, entry->size);
    }
    if (mainWindow == tk::kNoWindow) return;
    tk::SetWindowTitle(mainWindow, FormatMainTitle(tagged, taggedBytes, FreeBytesAt(LocalDirPath()),
                                                   fileList->stoppedAfter));
}

void BusyPointerOn() {
    if (mainWindow != tk::kNoWindow) tk::SetBusyPointer(mainWindow, true);
}

void BusyPointerOff() {
    if (mainWindow != tk::kNoWindow) tk::SetBusyPointer(mainWindow, false);
}

void SetMainWindowState(MainState state) {
    UpdateMainTitle();
    ShowEncryption();
    if (state == mainWindowState) return;
    if (state == MainState::NotConnected || state == MainState::Connected) lastClickedRow = -1;
    if (mainWindow != tk::kNoWindow) {
        EnableDirectoryGadgets(state);
        if (state == MainState::NotConnected) ShowWelcomeList();
    }
    // The toolbar compares with the state still stored.
    if (settings.ToolBar) UpdateToolbarState(mainWindowState, state);
    mainWindowState = state;
}

MainState MainWindowState() { return mainWindowState; }

void RefreshMainWindowState() {
    if (!SessionConnected()) {
        SetMainWindowState(MainState::NotConnected);
        return;
    }
    bool tagged = false;
    if (fileList)
        for (const tk::ListRow& row : fileList->rows) tagged = tagged || row.tagged;
    SetMainWindowState(tagged ? MainState::RowsTagged : MainState::Connected);
}

void ShowHost(std::string_view host) {
    SessionRemote().siteName = std::string(host.substr(0, kSiteNameMax));
    if (mainWindow != tk::kNoWindow) tk::SetGadgetText(mainWindow, GID_SITE, SessionRemote().siteName);
}

void ShowRemoteDir(std::string_view path) {
    // The session keeps the whole path; the field shows what fits.
    SessionRemote().remoteDir = std::string(path.substr(0, kRemoteDirMax));
    if (mainWindow != tk::kNoWindow) tk::SetGadgetText(mainWindow, GID_DRAWER, SessionRemote().remoteDir);
    UpdateMainTitle();
}

void ShowLocalDir(std::string_view path) {
    sessionState.localDir = std::string(path.substr(0, kLocalDirMax));
    if (mainWindow != tk::kNoWindow) tk::SetGadgetText(mainWindow, GID_LOCALDRAWER, LocalDirPath());
    UpdateMainTitle();
}

void SetLocalDrawer() {
    if (mainWindow == tk::kNoWindow) return;
    sessionState.localDir = tk::GadgetText(mainWindow, GID_LOCALDRAWER).substr(0, kLocalDirMax);
    UpdateMainTitle();
}

void ShowSessionNames() {
    ShowHost(SessionRemote().siteName);
    ShowEncryption();
    ShowRemoteDir(SessionRemote().remoteDir);
    if (mainWindow != tk::kNoWindow) tk::SetGadgetText(mainWindow, GID_LOCALDRAWER, LocalDirPath());
}

int MainWindowLogPaneHeight() {
    if (mainWindow != tk::kNoWindow) {
        const std::vector<int> sizes = tk::SplitSizes(mainWindow, GID_SPLIT);
        if (sizes.size() == 2 && sizes[1] > 0) return sizes[1];
    }
    return lastLogPaneHeight;
}

bool MainWindowGeometry(WindowGeometry& out) {
    tk::Geometry g;
    if (!MainWindowOpen() || !tk::WindowGeometry(mainWindow, g)) return false;
    out = {g.left, g.top, g.width, g.height};
    return true;
}

}  // namespace vorlix
