#include <optional>
#include <string>

#include "ftp/RemoteSession.h"
#include "ftp/Transfer.h"
#include "ftp/TransferType.h"
#include "listing/FileListView.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "settings/Settings.h"
#include "transfer/BatchWindow.h"
#include "transfer/Downloads.h"
#include "transfer/LocalTarget.h"
#include "transfer/RemotePath.h"

namespace vorlix {

namespace {

// A tree that failed: it ends the walk, and the batch fails.
constexpr int kTreeFailed = -1;

int64_t RowEntrySize(const ListRow& row) {
    const auto* entry = static_cast<const DirEntry*>(row.userData);
    return entry != nullptr ? entry->size : -1;
}

std::string AminetRemoteName(const DirEntry& entry, std::string_view name) {
    std::string remote(entry.owner.view());
    remote += '/';
    remote += name;
    return remote;
}

// The readme that follows an Aminet file: always into the local drawer.
int DownloadReadme(DownloadBatch& batch, const DirEntry& entry) {
    const std::string readme = ReadmeName(entry.name, entry.readmeCut);
    const std::optional<std::string> name = LocalNameFor(readme);
    if (!name) return TransferResultCode(TransferResult::NotStarted);
    const std::optional<std::string> local = LocalPathIn(batch.context.localDir, *name);
    if (!local) return TransferResultCode(TransferResult::NotStarted);
    return DownloadFile(batch, AminetRemoteName(entry, readme), *local, entry.readmeSize);
}

int DownloadOneFile(DownloadBatch& batch, const DirEntry& entry, const char* target) {
    const std::optional<std::string> local = DownloadTargetPath(entry.name, target, batch.context.localDir);
    if (!local) return TransferResultCode(TransferResult::NotStarted);
    const bool aminet = IsAminetEntry(entry.adtFlags);
    const std::string remote = aminet ? AminetRemoteName(entry, entry.name) : entry.name;
    int result = DownloadFile(batch, remote, *local, entry.size);
    if (result == TransferResultCode(TransferResult::Done) && aminet && settings.GetReadme)
        result = DownloadReadme(batch, entry);
    return result;
}

// A directory (or a link that would not come as a file): after the
// question, the whole tree into the local drawer. None when it was passed
// over.
std::optional<int> DownloadDirectory(DownloadBatch& batch, const std::string& name) {
    if (!BatchMainWindowOpen()) return std::nullopt;
    if (AskChoice(GetString(MSG_DOWNLOAD_TREE_PROMPT), GetString(MSG_DOWNLOAD_TREE_BUTTONS)) != 1)
        return std::nullopt;
    const std::optional<std::string> localName = LocalNameFor(name);
    if (!localName) return kTreeFailed;
    switch (DownloadTree(batch, batch.context.connection->remote.remoteDir, batch.context.localDir, name, *localName)) {
        case TREE_DONE:
            return TransferResultCode(TransferResult::Done);
        case TREE_INCOMPLETE:
            return DOWNLOAD_SKIPPED;
        default:
            return kTreeFailed;
    }
}

// A tagged row by its entry's exact type: DownloadFile's code, or
// kTreeFailed; none when it was passed over.
std::optional<int> DownloadEntry(DownloadBatch& batch, const DirEntry& entry, const char* target) {
    switch (entry.mode & MODE_TYPE_MASK) {
        case MODE_FILE:
            return DownloadOneFile(batch, entry, target);
        case MODE_LINK: {
            const std::string name = LinkName(entry.name);
            const std::optional<std::string> local = DownloadTargetPath(name, target, batch.context.localDir);
            if (!local) return TransferResultCode(TransferResult::NotStarted);
            const int result = DownloadFile(batch, name, *local, entry.size);
            if (result != TransferResultCode(TransferResult::NotStarted)) return result;
            return DownloadDirectory(batch, name);
        }
        case MODE_DIRECTORY:
            return DownloadDirectory(batch, entry.name);
        default:
            return std::nullopt;
    }
}

bool AnyTagged(const DirList& list) {
    for (const ListRow& row : list.rows)
        if (row.tagged) return true;
    return false;
}

// The batch's own copy of the tagged rows with entries. The user may sort
// the shown list while a file moves, which makes its rows afresh in
// another order; the entries themselves stay, as the directory cannot
// change during a transfer.
RowList TaggedRows(const DirList& list) {
    RowList tagged;
    for (const ListRow& row : list.rows)
        if (row.tagged && row.userData != nullptr) tagged.push_back(row);
    return tagged;
}

void UntagEntry(DirList& list, const void* entry) {
    for (ListRow& row : list.rows)
        if (row.userData == entry) row.tagged = false;
}

}  // namespace

int DownloadEntries(DirList& list, const char* target, int mode, const TransferContext& context,
                    bool replaceExisting, int* keptFiles) {
    if (keptFiles != nullptr) *keptFiles = 0;
    const int type = mode == TRANSFER_ASCII ? TRANSFER_ASCII : TRANSFER_BINARY;
    static_cast<void>(SetTransferType(*context.connection, type));
    ResetBatchProgress();
    DownloadBatch batch{
        .context = context, .type = type, .overwriteAll = replaceExisting, .treeDrawer = {}, .treeFiles = {}};
    if (BatchMainWindowOpen() && !OpenBatchWindow()) return BATCH_NO_WINDOW;
    // Told whatever way the batch ends.
    struct KeptReport {
        const DownloadBatch& batch;
        int* out;
        ~KeptReport() {
            if (out != nullptr) *out = batch.keptFiles;
        }
    } keptReport{batch, keptFiles};
    const BatchHooks& hooks = GetBatchHooks();
    const bool shownList = &list == fileList;

    const RowList tagged = TaggedRows(list);
    // The code of the last entry handled (see DownloadEntry). It starts as
    // anything but Done's, so that a batch that handled no entry fails.
    int result = BATCH_FAILED;
    // A file that arrived incomplete, or one passed over (a local link out
    // of the drawer, a directory of a tree), fails the batch, whatever
    // comes after.
    bool fileFailed = false;
    for (size_t i = 0; i < tagged.size(); ++i) {
        const auto& entry = *static_cast<const DirEntry*>(tagged[i].userData);
        ShowBatchTitle(CountFilesLeft(tagged, i, RowEntrySize));
        const std::optional<int> outcome = DownloadEntry(batch, entry, target);
        if (!outcome) continue;
        result = *outcome;
        if (result == kTreeFailed) {
            result = BATCH_FAILED;
            break;
        }
        if (result == TransferResultCode(TransferResult::Failed) || result == DOWNLOAD_SKIPPED) fileFailed = true;
        if (result == TransferResultCode(TransferResult::Done) && !shownList) UntagEntry(list, &entry);
        if (result == TransferResultCode(TransferResult::Aborted)) {
            CloseBatchWindow();
            return BATCH_ABORTED;
        }
    }

    ShowBatchTitle({});
    if (shownList && !AnyTagged(list) && hooks.setMainWindowState != nullptr)
        hooks.setMainWindowState(MainState::Connected);
    if (hooks.updateMainTitle != nullptr) hooks.updateMainTitle();
    if (result == TransferResultCode(TransferResult::Done) && !fileFailed) {
        if (settings.DisplayBeep && BatchWindowOpen() && hooks.displayBeep != nullptr) hooks.displayBeep();
        CloseBatchWindow();
        return BATCH_DONE;
    }
    HoldBatchWindowAfterFailure(context.quiet);
    return BATCH_FAILED;
}

}  // namespace vorlix
