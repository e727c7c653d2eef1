#include <memory>
#include <string>

#include "core/RemoteListing.h"
#include "core/SessionQuery.h"
#include "ftp/RemoteDir.h"
#include "ftp/RemoteSession.h"
#include "listing/FileListView.h"
#include "listing/fetch/ReadDirectory.h"
#include "settings/Settings.h"
#include "ui/FileListActions.h"
#include "ui/MainWindow.h"
#include "ui/RemoteEntryActions.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

namespace {

// The list is settled: connected with nothing tagged, or disconnected when
// the connection was lost on the way.
void SettleConnectedState() { SetMainWindowState(SessionConnected() ? MainState::Connected : MainState::NotConnected); }

// Changes to `dir` and shows its listing read afresh, replacing a cached
// one. A refused change leaves the Drawer field at the directory the
// server is still in.
bool ReadAndShow(const std::string& dir) {
    BusyPointerOn();
    if (ChangeRemoteDir(SessionConnection(), dir) != ChangeDirResult::Done) {
        ShowRemoteDir(SessionRemote().remoteDir);
        BusyPointerOff();
        ReportCdFailure(dir);
        return true;
    }
    if (std::unique_ptr<DirList> list = ReadDirectory(SessionConnection(), ListingOrder(), settings.MaxListingEntries)) {
        // Forgetting the path usually frees the shown list.
        DetachDirList();
        dirCache.Forget(SessionRemote().remoteDir);
        DirList* shown = list.get();
        dirCache.Store(std::move(list), SessionRemote().remoteDir);
        fileList = shown;
        ShowDirList(true);
        SettleConnectedState();
    }
    UpdateMainTitle();
    BusyPointerOff();
    return true;
}

}  // namespace

void ClearDirCacheKeepShown() { ClearDirCache(false); }

bool DoParent() {
    BusyPointerOn();
    if (ChangeRemoteDir(SessionConnection(), "..") == ChangeDirResult::Done) ShowCurrentRemoteDir();
    SettleConnectedState();
    BusyPointerOff();
    return true;
}

bool DoReload() {
    // The session's own path: the Drawer field may hold an edit not yet
    // confirmed, or only the start of a long path.
    const std::string current = SessionRemote().remoteDir;
    return ReadAndShow(current);
}

bool DoDrawerField() {
    const std::string typed = toolkit::GadgetText(MainWindowId(), GID_DRAWER);
    return ReadAndShow(typed);
}

void CreateDirectoryFromMenu() {
    if (MakeRemoteDir() == 1) DoReload();
}

}  // namespace vorlix
