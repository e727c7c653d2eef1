/*
 * Sends local files to the server one at a time, taking each row off the front of the list. For
 * each row the name is resolved to a Linux path and the size is taken from the entry or from stat.
 * The file is checked against the shown file list, shown in the window, then sent with STOR. The
 * first file that does not arrive ends the batch through EndFailedBatch. Otherwise the batch beeps
 * if set and closes the window.
 */
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ftp/Transfer.h"
#include "ftp/TransferType.h"
#include "listing/FileListView.h"
#include "platform/AmigaPath.h"
#include "platform/Assign.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/SaturatingSum.h"
#include "settings/Settings.h"
#include "transfer/BatchWindow.h"
#include "transfer/Downloads.h"
#include "transfer/Uploads.h"

namespace vorlix {

namespace {

enum class Replace { Yes, All, No };

Replace AskReplace(const std::string& name, int64_t remoteSize, int64_t localSize) {
    const std::string body = FormatText(GetString(MSG_FILE_EXISTS_REPLACE), name.c_str(),
                                        static_cast<long>(remoteSize), static_cast<long>(localSize));
    const std::string buttons = std::string(GetString(MSG_OVERWRITE)) + "|" + GetString(MSG_OVERWRITE_ALL) + "|" +
                                GetString(MSG_CANCEL_TRANSFER);
    switch (AskChoice(body, buttons)) {
        case 1:
            return Replace::Yes;
        case 2:
            return Replace::All;
        default:
            return Replace::No;
    }
}

// Asks about every entry of the shown list named `name`; false when this
// file is not to be sent. "Overwrite all" clears `asking`.
bool MayReplace(const std::string& name, int64_t localSize, bool& asking) {
    // With no shown list nothing is known to be on the server, so every file goes.
    if (fileList == nullptr) return true;
    // Found before asking: the list may be sorted again while a question
    // waits.
    std::vector<int64_t> remoteSizes;
    for (size_t i = 0; i < fileList->rows.size(); ++i)
        if (const DirEntry* entry = fileList->Entry(i); entry != nullptr && entry->name == name)
            remoteSizes.push_back(entry->size);
    // There is one question per matching entry, so a name listed twice is asked about twice.
    // "Overwrite all" stops the asking here and for the rest of the batch.
    for (size_t i = 0; asking && i < remoteSizes.size(); ++i) {
        switch (AskReplace(name, remoteSizes[i], localSize)) {
            case Replace::Yes:
                break;
            case Replace::All:
                asking = false;
                break;
            case Replace::No:
                return false;
        }
    }
    return true;
}

int64_t LocalFileSize(const std::string& path) {
    struct stat st{};
    // A file that cannot be stat'ed counts as 0 bytes, the same as an unknown size.
    return stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

FilesLeft UploadsLeft(const DirList& list, int64_t current) {
    // The file in hand is counted with its own size because it has already been taken from the
    // list; the rows still in the list follow.
    FilesLeft left{.count = 1, .bytes = current > 0 ? current : 0};
    for (size_t i = 0; i < list.rows.size(); ++i) {
        if (const DirEntry* entry = list.Entry(i)) {
            ++left.count;
            if (entry->size > 0) left.bytes = SaturatingAdd(left.bytes, entry->size);
        }
    }
    return left;
}

// A failed file ends the batch. Without a transfer window the caller
// learns the file's transfer result instead of a batch result.
int EndFailedBatch(TransferResult result, bool quiet) {
    if (!BatchWindowOpen()) return TransferResultCode(result);
    if (result == TransferResult::Aborted) {
        CloseBatchWindow();
        return BATCH_ABORTED;
    }
    HoldBatchWindowAfterFailure(quiet);
    return BATCH_FAILED;
}

}  // namespace

int UploadFiles(DirList& list, const char* remoteName, int mode, const TransferContext& context) {
    // The mode is set once for the whole batch and its result is ignored; any mode other than
    // ASCII is sent as binary.
    static_cast<void>(SetTransferType(*context.connection, mode == TRANSFER_ASCII ? TRANSFER_ASCII : TRANSFER_BINARY));
    // Without the main window no transfer window is tried, and the batch runs without one.
    if (BatchMainWindowOpen() && !OpenBatchWindow()) return BATCH_NO_WINDOW;
    bool asking = true;
    while (!list.rows.empty()) {
        const std::optional<DirEntry> entry = list.TakeRow(0);
        if (!entry) continue;
        const std::string name(FilePart(entry->name));
        const std::string local = ResolvePath(entry->name).value_or(entry->name);
        const int64_t size = entry->size > 0 ? entry->size : LocalFileSize(local);
        // A file the user refuses to replace is left out, and the batch goes on with the next row.
        if (asking && !MayReplace(name, size, asking)) continue;
        ShowBatchTitle(UploadsLeft(list, size));
        // In Aminet mode a given remoteName is ignored. Otherwise a given remoteName applies to
        // every file of the batch.
        const std::string remote = context.aminetMode ? "new/" + name : remoteName != nullptr ? remoteName : name;
        ShowBatchFile(remote, local, size);
        const TransferResult result = SendFile(*context.connection, "STOR", local.c_str(), remote.c_str(), size);
        if (result != TransferResult::Done) return EndFailedBatch(result, context.quiet);
    }
    if (settings.DisplayBeep && BatchWindowOpen() && GetBatchHooks().displayBeep != nullptr)
        GetBatchHooks().displayBeep();
    CloseBatchWindow();
    return BATCH_DONE;
}

}  // namespace vorlix
