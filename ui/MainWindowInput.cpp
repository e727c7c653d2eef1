// The main window's input: every event its window object queued, turned
// into the actions of its gadgets, menus and toolbar.
#include <optional>
#include <string>
#include <vector>

#include "core/Operation.h"
#include "core/RemoteListing.h"
#include "core/SessionQuery.h"
#include "ftp/RemoteDir.h"
#include "ftp/RemoteSession.h"
#include "listing/FileListView.h"
#include "settings/Settings.h"
#include "ui/FileListActions.h"
#include "ui/MainWindow.h"
#include "ui/MenuCommand.h"
#include "ui/MenuStrip.h"
#include "ui/OpenListEntry.h"
#include "ui/Toolbar.h"
#include "ui/UploadQueue.h"
#include "ui/toolkit/Events.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

namespace {

namespace tk = toolkit;

bool AnyRowTagged(const DirList& list) {
    for (const tk::ListRow& row : list.rows)
        if (row.tagged) return true;
    return false;
}

// A click on the file list: the state follows the tags; a double-click
// whose two clicks hit the same row opens that row's entry.
void FileListReleased(const tk::InputEvent& event) {
    // A click on a column title sorts by that column.
    if (event.column >= 0) {
        SortByColumnTitle(event.column);
        return;
    }
    const DirList* shownBefore = fileList;
    if (fileList && !fileList->rows.empty()) {
        const bool tagged = AnyRowTagged(*fileList);
        SetMainWindowState(tagged ? MainState::RowsTagged : MainState::Connected);
        if (event.doubleClick && tagged && event.row >= 0 && event.row == lastClickedRow &&
            static_cast<size_t>(event.row) < fileList->rows.size())
            RunOperation([&] { OpenListEntry(static_cast<size_t>(event.row)); });
    }
    // A list shown by the double-click starts with no row clicked.
    if (fileList == shownBefore) lastClickedRow = event.row;
}

// A cached directory picked from the drop-down: shown straight from the
// cache once the server agreed to the change.
void CachedDirPicked(int choice) {
    const std::vector<std::string> labels = dirCache.Labels();
    if (choice < 0 || static_cast<size_t>(choice) >= labels.size()) return;
    if (ChangeRemoteDir(SessionConnection(), labels[static_cast<size_t>(choice)]) != ChangeDirResult::Done) {
        ReportCdFailure(labels[static_cast<size_t>(choice)]);
        return;
    }
    DirList* cached = dirCache.Lookup(SessionRemote().remoteDir);
    if (!cached) return;
    KeepToListingOrder(*cached);
    fileList = cached;
    ShowDirList(true);
    lastClickedRow = -1;
    SetMainWindowState(MainState::Connected);
}

void GadgetReleased(const tk::InputEvent& event) {
    switch (event.gadget) {
        case GID_FILELIST:
            FileListReleased(event);
            break;
        case GID_SITE:
            DoSiteField();
            break;
        case GID_DRAWER:
            DoDrawerField();
            break;
        case GID_DIRCHOOSER:
            CachedDirPicked(event.code);
            break;
        case GID_TOOLBAR:
            if (!HandleToolbarButton(event.code)) quitRequested = true;
            break;
        case GID_LOCALDRAWER:
            tk::OpenGadgetRequester(MainWindowId(), GID_LOCALDRAWER);
            SetLocalDrawer();
            break;
        default:  // the log reports nothing
            break;
    }
}

// Input that talks to the server or replaces the session, the file list
// or a window: the menu items and toolbar buttons whose commands say so
// (ui/MenuCommand.h), the Site and Drawer fields, the drop-down and dropped
// files. (A double-click on the file list opens its row through the same
// rule, above.)
bool EventStartsOperation(const tk::InputEvent& event) {
    switch (event.cls) {
        case tk::EventClass::MenuPick:
            return MenuPickStartsOperation({event.menu, event.item, event.sub});
        case tk::EventClass::GadgetUp: {
            if (event.gadget == GID_TOOLBAR) {
                const std::optional<MenuCommand> command = ToolbarCommand(event.code);
                return command && StartsOperation(*command);
            }
            return event.gadget == GID_SITE || event.gadget == GID_DRAWER || event.gadget == GID_DIRCHOOSER;
        }
        case tk::EventClass::DroppedFiles:
            return true;
        default:
            return false;
    }
}

void Dispatch(const tk::InputEvent& event, bool allowIconify) {
    const tk::WindowId window = MainWindowId();
    switch (event.cls) {
        case tk::EventClass::Close:
            quitRequested = true;
            break;
        case tk::EventClass::MenuPick:
            // A quit asked for earlier in the same batch still stands.
            if (HandleMenuPick({event.menu, event.item, event.sub}, allowIconify)) quitRequested = true;
            break;
        case tk::EventClass::GadgetUp:
            GadgetReleased(event);
            break;
        case tk::EventClass::Iconify:
            if (allowIconify) tk::IconifyWindow(window);
            break;
        case tk::EventClass::Uniconify:
            if (tk::UniconifyWindow(window)) tk::WindowToFront(window);
            break;
        case tk::EventClass::DroppedFiles:
            HandleDrop(event.files, allowIconify);
            break;
    }
}

void HandleEvent(const tk::InputEvent& event, bool allowIconify) {
    if (EventStartsOperation(event))
        RunOperation([&] { Dispatch(event, allowIconify); });
    else
        Dispatch(event, allowIconify);
    if (hotlistStale) {
        RebuildMenus();
        hotlistStale = false;
    }
}

}  // namespace

bool HandleMainWindowInput(bool allowIconify) {
    tk::InputEvent event;
    // An action may close the window (a rebuild): look it up each time.
    // Once the user quit, nothing after it in the queue runs.
    while (!quitRequested && MainWindowId() != tk::kNoWindow && tk::NextEvent(MainWindowId(), event))
        HandleEvent(event, allowIconify);
    // Files dropped in this batch go up together, once its input is handled.
    UploadPendingDrops();
    return quitRequested;
}

void ShowOperationRunning(bool running) {
    GreyOperationMenus(running);
    GreyToolbarForOperation(running);
}

}  // namespace vorlix
