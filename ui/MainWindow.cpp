#include "ui/MainWindow.h"

#include <span>

#include "core/SessionState.h"
#include "core/StartupOptions.h"
#include "ftp/FtpConnection.h"
#include "ftp/RemoteSession.h"
#include "listing/FileListView.h"
#include "platform/Assign.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "settings/Settings.h"
#include "ui/FileListGadget.h"
#include "ui/LogList.h"
#include "ui/MenuTemplate.h"
#include "ui/Toolbar.h"
#include "ui/ToolkitMenu.h"
#include "ui/WelcomeList.h"
#include "ui/toolkit/Events.h"
#include "ui/toolkit/ListView.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

bool quitRequested = false;

namespace {

namespace tk = toolkit;

constexpr int kSiteMaxChars = 98;
constexpr int kDrawerMaxChars = 119;
// The directory field keeps this much of the remote directory.
constexpr size_t kShownRemoteDirMax = 255;
constexpr int kFileListMinLines = 6;
constexpr int kLogMinLines = 5;
// Where "Quit" sits in the Project menu (separators count).
constexpr tk::MenuNumber kMenuQuit{0, 12, tk::kNoSub};

tk::WindowId mainWindow = tk::kNoWindow;
int mainWindowState = -1;
// Position and size at the last close in this run; zero fields: none.
tk::Geometry lastGeometry;

// "DejaVu Sans.font" names the family "DejaVu Sans" on this desktop.
std::optional<tk::FontSpec> FontFromSettings(const OptText& name, uint16_t size) {
    if (!name || name->empty() || size == 0) return std::nullopt;
    std::string family = *name;
    if (family.ends_with(".font")) family.resize(family.size() - 5);
    return tk::FontSpec{family, size};
}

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
    layout.children.push_back(tk::Child(tk::TextField(GID_SITE, {}, kSiteMaxChars), GetString(MSG_SITE_KEYED)));

    tk::Layout drawerRow;
    drawerRow.orientation = tk::Orientation::Horizontal;
    tk::GadgetSpec drawer = tk::TextField(GID_DRAWER, {}, kDrawerMaxChars);
    drawer.disabled = true;
    tk::GadgetSpec cachedDirs = tk::Chooser(GID_DIRCHOOSER, {}, 0);
    cachedDirs.disabled = true;
    drawerRow.children.push_back(tk::Child(std::move(drawer), {}, 1));
    drawerRow.children.push_back(tk::Child(std::move(cachedDirs)));
    layout.children.push_back(tk::Child(std::move(drawerRow), GetString(MSG_MAIN_DRAWER)));
    if (settings.ToolBar || settings.ToolBarText)
        layout.children.push_back(tk::Child(tk::Toolbar(GID_TOOLBAR, BuildToolbar())));

    tk::GadgetSpec fileList = tk::ListView(GID_FILELIST, {tk::ListColumn{}});
    fileList.multiSelect = true;
    fileList.font = listFont;
    layout.children.push_back(tk::Child(std::move(fileList), {}, 1, kFileListMinLines));

    layout.children.push_back(tk::Child(tk::DrawerChooser(GID_LOCALDRAWER, LocalDirPath(),
                                                          GetString(MSG_SELECT_DOWNLOAD_PATH)),
                                        GetString(MSG_MAIN_LOCAL_DRAWER)));

    if (settings.Log) {
        tk::GadgetSpec log = tk::ListView(GID_LOG, {tk::ListColumn{}});
        log.readOnly = true;
        log.font = listFont;
        layout.children.push_back(tk::Child(std::move(log), {}, 0, kLogMinLines));
    }
    return layout;
}

// The menus arrive with their own work; until then the Project menu is
// shown with "Quit" as its one working entry.
void InstallProjectMenu() {
    std::vector<tk::MenuEntry> entries = ToolkitMenuEntries(std::span(menuTemplate));
    size_t end = 1;
    while (end < entries.size() && entries[end].level != tk::MenuLevel::Title) ++end;
    entries.resize(end);
    const auto numbers = tk::NumberMenuEntries(entries);
    if (!numbers) return;
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].disabled = entries[i].level != tk::MenuLevel::Title && (*numbers)[i] != kMenuQuit;
    tk::SetMenuStrip(mainWindow, entries);
}

void ShowWelcomeList() { tk::AttachList(mainWindow, GID_FILELIST, &WelcomeRows(), {tk::ListColumn{}}); }

// The drop-down offers the cached directories, most recent first.
void ShowCachedDirs(const std::vector<std::string>& labels) {
    if (mainWindow != tk::kNoWindow) tk::SetChooserChoices(mainWindow, GID_DIRCHOOSER, labels);
}

void HandleEvent(const tk::InputEvent& event, bool allowIconify) {
    switch (event.cls) {
        case tk::EventClass::Close:
            quitRequested = true;
            break;
        case tk::EventClass::MenuPick:
            if (tk::MenuNumber{event.menu, event.item, event.sub} == kMenuQuit) quitRequested = true;
            break;
        case tk::EventClass::Iconify:
            if (allowIconify) tk::IconifyWindow(mainWindow);
            break;
        case tk::EventClass::Uniconify:
            if (tk::UniconifyWindow(mainWindow)) tk::WindowToFront(mainWindow);
            break;
        case tk::EventClass::GadgetUp:
        case tk::EventClass::DroppedFiles:
            // The gadgets' actions and uploads by drop come with the session.
            break;
    }
}

}  // namespace

int OpenMainWindow(bool iconified) {
    if (mainWindow != tk::kNoWindow) return tk::WindowIconified(mainWindow) ? 1 : 2;
    if (!logList.empty()) ClearLog();
    BuildWelcomeList();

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
        return 0;
    }
    InstallFileListView(mainWindow, GID_FILELIST);
    if (fileList) {
        ShowDirList(true);
    } else {
        ShowWelcomeList();
    }
    dirCache.SetLabelsHandler(ShowCachedDirs);
    ShowCachedDirs(dirCache.Labels());
    if (settings.Log) AttachLogView(mainWindow, GID_LOG);
    InstallProjectMenu();

    const int carried = mainWindowState == 1 || mainWindowState == 2 ? mainWindowState : 0;
    mainWindowState = -1;
    SetMainWindowState(carried);
    if (iconified) return 1;
    UpdateMainTitle();
    return 2;
}

void CloseMainWindow() {
    if (mainWindow == tk::kNoWindow) return;
    tk::Geometry g;
    if (tk::WindowGeometry(mainWindow, g)) lastGeometry = g;
    DetachLogView();
    tk::DetachList(mainWindow, GID_FILELIST);
    tk::CloseWindow(mainWindow);
    mainWindow = tk::kNoWindow;
    RemoveFileListView();
    FreeWelcomeList();
}

bool MainWindowOpen() { return mainWindow != tk::kNoWindow && !tk::WindowIconified(mainWindow); }

tk::WindowId MainWindowId() { return mainWindow; }

bool HandleMainWindowInput(bool allowIconify) {
    tk::InputEvent event;
    while (mainWindow != tk::kNoWindow && tk::NextEvent(mainWindow, event)) HandleEvent(event, allowIconify);
    return quitRequested;
}

void UpdateMainTitle() {
    // The title summarises the tagged rows of a directory listing; the
    // welcome list is no listing, so the title keeps its text until one is
    // shown (listings arrive with the directory reader).
}

void BusyPointerOn() {
    if (mainWindow != tk::kNoWindow) tk::SetBusyPointer(mainWindow, true);
}

void BusyPointerOff() {
    if (mainWindow != tk::kNoWindow) tk::SetBusyPointer(mainWindow, false);
}

void SetMainWindowState(int state) {
    UpdateMainTitle();
    if (state == mainWindowState) return;
    if (settings.ToolBar) UpdateToolbarState(mainWindowState, state);
    if (mainWindow != tk::kNoWindow) {
        const bool connected = state == 1 || state == 2;
        tk::SetGadgetDisabled(mainWindow, GID_DRAWER, !connected);
        tk::SetGadgetDisabled(mainWindow, GID_DIRCHOOSER, !connected);
        if (state == 0) ShowWelcomeList();
    }
    mainWindowState = state;
}

int MainWindowState() { return mainWindowState; }

void RefreshMainWindowState() {
    if (!ftpConnection.connected) {
        SetMainWindowState(0);
        return;
    }
    bool tagged = false;
    if (fileList)
        for (const tk::ListRow& row : fileList->rows) tagged = tagged || row.tagged;
    SetMainWindowState(tagged ? 2 : 1);
}

void ShowSessionNames() {
    if (mainWindow == tk::kNoWindow) return;
    tk::SetGadgetText(mainWindow, GID_SITE, remoteSession.siteName);
    tk::SetGadgetText(mainWindow, GID_DRAWER, remoteSession.remoteDir.substr(0, kShownRemoteDirMax));
    tk::SetGadgetText(mainWindow, GID_LOCALDRAWER, LocalDirPath());
}

bool MainWindowGeometry(WindowGeometry& out) {
    tk::Geometry g;
    if (!MainWindowOpen() || !tk::WindowGeometry(mainWindow, g)) return false;
    out = {g.left, g.top, g.width, g.height};
    return true;
}

}  // namespace vorlix
