/*
 * Collects local regular files into the shared uploadQueue while input is handled, then sends them
 * later as one upload batch. QueueUpload checks each path with stat, adds a row pointing at an
 * entry the list keeps, and sets dropPending. HandleDrop feeds it only from the idle main loop
 * while connected and with no transfer window open. UploadPendingDrops runs once that input has
 * been handled: it uploads inside RunOperation, reads the directory again and clears the queue.
 */
#include "ui/UploadQueue.h"

#include <sys/stat.h>

#include <optional>

#include "core/Operation.h"
#include "core/SessionQuery.h"
#include "core/SessionTransferContext.h"
#include "listing/DirEntry.h"
#include "listing/OutOfMemory.h"
#include "transfer/Uploads.h"
#include "ui/FileListActions.h"
#include "ui/MainWindow.h"
#include "ui/TransferWindow.h"

namespace vorlix {

DirList uploadQueue;
bool dropPending = false;

void QueueUpload(const std::string& path) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // dropPending is set only when WithinMemory reports that the row was added.
    const bool queued = WithinMemory([&] {
        DirEntry& entry = uploadQueue.Keep(
            MakeDirEntry(path, std::nullopt, std::nullopt, std::nullopt, MODE_FILE, static_cast<int64_t>(st.st_size)));
        // The row points at the entry that Keep returned, so that entry must stay in uploadQueue
        // for as long as the row does.
        uploadQueue.rows.push_back(EntryRow(&entry, false, false));
    });
    if (queued) dropPending = true;
}

void HandleDrop(const std::vector<std::string>& files, bool idle) {
    if (!idle || !SessionConnected() || TransferWindowOpen()) return;
    for (const std::string& path : files) QueueUpload(path);
}

void UploadPendingDrops() {
    if (!dropPending) return;
    dropPending = false;
    if (SessionConnected()) {
        RunOperation([] {
            BusyPointerOn();
            UploadFiles(uploadQueue, nullptr, transferMode, SessionTransferContext());
            DoReload();
            BusyPointerOff();
        });
    }
    // A failed batch leaves the files after the failed one behind.
    uploadQueue.Clear();
}

}  // namespace vorlix
