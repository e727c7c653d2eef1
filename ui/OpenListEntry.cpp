#include "ui/OpenListEntry.h"

#include <string>

#include "core/RemoteListing.h"
#include "core/Session.h"
#include "core/SessionQuery.h"
#include "core/SessionTransferContext.h"
#include "ftp/RemoteDir.h"
#include "ftp/ReplyTextAfter.h"
#include "listing/DirEntry.h"
#include "listing/FileListView.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "transfer/Downloads.h"
#include "ui/FileListActions.h"
#include "ui/MainWindow.h"
#include "ui/Requesters.h"

namespace vorlix {

namespace {

// After a change of directory: its listing, from the cache or read, shown
// from the top with nothing tagged.
void ShowEnteredDir() {
    if (!ShowCurrentRemoteDir()) {
        ErrorRequestText(GetString(MSG_ERROR_READING_DRAWER));
        return;
    }
    lastClickedRow = -1;
    SetMainWindowState(MainState::Connected);
}

void EnterDirectory(const std::string& name) {
    if (ChangeRemoteDir(SessionConnection(), name) != ChangeDirResult::Done) {
        ReportCdFailure(name);
        return;
    }
    ShowEnteredDir();
}

// A link may lead to a directory or a file; the server tells which when
// asked to change into it.
void OpenLink(const std::string& name) {
    const std::string target = LinkName(name);
    if (target.empty()) return;
    const ChangeDirResult changed = ChangeRemoteDir(SessionConnection(), target);
    if (!SessionConnected() || !fileList) return;  // the session ended meanwhile
    if (changed == ChangeDirResult::NotADirectory) {
        // Every tagged row goes, this one among them.
        DownloadEntries(*fileList, nullptr, transferMode, SessionTransferContext());
        return;
    }
    // Whatever else the server said, the listing of where it now is.
    ShowEnteredDir();
}

}  // namespace

void OpenListEntry(size_t index) {
    const DirEntry* entry = fileList ? fileList->Entry(index) : nullptr;
    if (!entry) return;
    // The change of directory may end the session and free the entry.
    const std::string name = entry->name;
    const uint32_t mode = entry->mode;
    BusyPointerOn();
    if (IsDirectoryMode(mode)) {
        EnterDirectory(name);
    } else if (IsLinkMode(mode)) {
        OpenLink(name);
    } else {
        DownloadEntries(*fileList, nullptr, transferMode, SessionTransferContext());
    }
    BusyPointerOff();
}

void ReportCdFailure(std::string_view dir) {
    const bool timedOut = ConnectionTimedOut();
    if (MainWindowOpen())
        ErrorRequestText(timedOut ? GetString(MSG_REMOTE_CD_TIMEOUT)
                                  : FailureWithReply(SessionConnection(), GetString(MSG_REMOTE_CD_FAILED), dir));
    if (timedOut) Disconnect();
}

}  // namespace vorlix
