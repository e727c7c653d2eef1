#include "ui/RemoteEntryActions.h"

#include <string>

#include "core/SessionQuery.h"
#include "ftp/RemoteCommands.h"
#include "listing/DirEntry.h"
#include "listing/FileListView.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "ui/FileListActions.h"
#include "ui/MainWindow.h"
#include "ui/Requesters.h"

namespace vorlix {

namespace {

// Request buffers hold the typed text and its terminator.
constexpr size_t kNewNameSize = 255;
constexpr size_t kDirNameSize = 250;
constexpr int kDeleteButton = 1;

// The tagged entry of row `index`, or null.
DirEntry* TaggedEntry(size_t index) { return fileList->rows[index].tagged ? fileList->Entry(index) : nullptr; }

// The name the server knows the entry by: a link's own name, not its
// "name -> target" line.
std::string ServerName(const DirEntry& entry) { return IsLinkMode(entry.mode) ? LinkName(entry.name) : entry.name; }

bool IsDirectoryEntry(const DirEntry& entry) { return (entry.mode & MODE_TYPE_MASK) == MODE_DIRECTORY; }

}  // namespace

int DeleteRemote() {
    if (!fileList) {
        RefreshMainWindowState();
        return 1;
    }
    BusyPointerOn();
    if (ChoiceRequest(GetString(MSG_REQUEST_TITLE), GetString(MSG_DELETE_CONFIRM), GetString(MSG_DELETE_CANCEL)) !=
        kDeleteButton) {
        BusyPointerOff();
        RefreshMainWindowState();
        return 1;
    }
    // A connection lost on the way ends the loop (and the list with it).
    size_t index = 0;
    while (SessionConnected() && fileList && index < fileList->rows.size()) {
        const DirEntry* entry = TaggedEntry(index);
        if (entry && RemoteDelete(SessionConnection(), ServerName(*entry), DeleteCommandFor(IsDirectoryEntry(*entry))) == 1) {
            RemoveFileListRow(index);
        } else {
            ++index;
        }
    }
    BusyPointerOff();
    RefreshMainWindowState();
    return 1;
}

int RenameRemote() {
    if (!SessionConnected() || !fileList) return 1;
    bool renamed = false;
    for (size_t index = 0; fileList && index < fileList->rows.size(); ++index) {
        const DirEntry* entry = TaggedEntry(index);
        if (!entry) continue;
        const std::string oldName = ServerName(*entry);
        std::string newName = oldName;
        if (!StringRequest(newName, kNewNameSize, GetString(MSG_REQUEST_TITLE),
                           FormatText(GetString(MSG_RENAME_PROMPT), oldName.c_str()), false))
            continue;
        if (RenameRemoteEntry(SessionConnection(), oldName, newName)) renamed = true;
    }
    // The list shows the names the server now has.
    if (renamed && SessionConnected()) DoReload();
    return 1;
}

int MakeRemoteDir() {
    if (!SessionConnected()) return 0;
    std::string name;
    if (!StringRequest(name, kDirNameSize, GetString(MSG_REQUEST_TITLE), GetString(MSG_MAKEDIR_PROMPT), false))
        return 0;
    return MakeRemoteDirNamed(SessionConnection(), name) ? 1 : 0;
}

}  // namespace vorlix
