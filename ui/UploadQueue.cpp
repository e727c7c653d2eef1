#include "ui/UploadQueue.h"

#include <sys/stat.h>

#include <memory>
#include <new>
#include <optional>

#include "core/Operation.h"
#include "core/SessionQuery.h"
#include "core/SessionTransferContext.h"
#include "listing/DirEntry.h"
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
    std::unique_ptr<DirEntry> entry =
        NewDirEntry(path, std::nullopt, std::nullopt, std::nullopt, MODE_FILE, static_cast<int64_t>(st.st_size));
    if (!entry) return;
    try {
        uploadQueue.rows.push_back(EntryRow(entry.get(), false, false));
    } catch (const std::bad_alloc&) {
        return;
    }
    entry.release();  // the row owns it now
    dropPending = true;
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
    for (ListRow& row : uploadQueue.rows) FreeDirEntry(static_cast<DirEntry*>(row.userData));
    uploadQueue.rows.clear();
}

}  // namespace vorlix
