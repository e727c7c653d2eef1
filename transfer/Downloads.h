#pragma once
// Downloads of tagged rows: files, links and whole directory trees, with the
// question about an existing local file (overwrite, overwrite all, resume,
// cancel).
#include <cstdint>
#include <string>

#include "ftp/Transfer.h"
#include "listing/DirList.h"
#include "transfer/BatchHooks.h"

namespace vorlix {

// Results of a download or upload batch.
enum BatchResult : int {
    BATCH_DONE = 0,
    BATCH_NO_WINDOW = 1,  // the transfer window could not be opened
    BATCH_ABORTED = 2,
    BATCH_FAILED = 3,     // the last entry failed or a file arrived incomplete (uploads: a file failed)
};

// A file or directory that was not fetched because the local path is a
// link leading out of the download drawer (or, for a tree, a directory
// that was passed over): the batch goes on and fails at its end, as for a
// file that arrived incomplete. It travels with the transfer results'
// numbers, so it must be none of them.
inline constexpr int DOWNLOAD_SKIPPED = 6;
static_assert(DOWNLOAD_SKIPPED > TransferResultCode(TransferResult::Failed));

// One download batch: its context, its transfer type (an index of
// transferTypes), the overwrite-all and skip-all answers and how many
// existing local files the user kept instead of fetching them again.
struct DownloadBatch {
    const TransferContext& context;
    int type = 0;
    bool overwriteAll = false;
    bool skipAll = false;
    // While a tree is fetched, the Linux path of the drawer that receives
    // it: links in the tree may lead anywhere inside it. Empty otherwise,
    // when a file's own directory is its download drawer.
    std::string treeDrawer;
    // While a tree is fetched, its files done and found so far.
    TreeFiles treeFiles;
    int keptFiles = 0;
};

// Downloads the tagged rows of `list` to `target` (null: the local drawer;
// see DownloadTargetPath) in transfer mode `mode` (0 binary, 1 ASCII): the
// rows tagged when it starts, in their order then, even if the list is
// sorted again meanwhile. Rows done lose their tags, except in the shown
// file list. With `replaceExisting` a file already there is replaced
// without the question (a file fetched again for viewing). `keptFiles`,
// when given, is set to the number of files the user kept at the
// existing-file question (which the batch counts as done).
int DownloadEntries(DirList& list, const char* target, int mode, const TransferContext& context,
                    bool replaceExisting = false, int* keptFiles = nullptr);

// Whether to fetch into `localPath` (a Linux path), and from which offset:
// an existing file brings up the question unless in quiet mode or after
// "Overwrite all"; "Resume transfer" is offered when `newSize` is greater
// than the local size, both taken as unsigned (an unknown size, -1, always
// is). False to skip the file (counted in batch.keptFiles).
bool CheckExisting(DownloadBatch& batch, const std::string& localPath, int64_t newSize, int64_t& offset);

// One file: shown in the transfer window, checked, received. The transfer
// result's number (TransferResultCode), Done's also when the user skipped
// it; DOWNLOAD_SKIPPED when the local path is a link out of the download
// drawer that is not written through.
int DownloadFile(DownloadBatch& batch, const std::string& remoteName, const std::string& localPath, int64_t size);

// Copies the remote directory `remoteName` under `remoteParent` into
// `localName` under `localParent`, breadth-first: every file of a directory
// before the directories found in it, each directory read in the file
// list's order (batch.context.listingOrder). The server's directory is put
// back to `remoteParent` at the end.
//
// A directory is passed over, with a log line, while the rest of the tree
// comes when it leads back to a directory it lies in (the same remote path
// once ".." and "." are worked out, or the same directory by the server's
// PWD), lies deeper than kMaxTreeDepth (the tree's own directory is depth
// 1), its local or remote path would not fit, or it is a local link out of
// the drawer that is not written through.
enum TreeResult : int { TREE_DONE = 0, TREE_FAILED = 1, TREE_INCOMPLETE = 2 };
inline constexpr int kMaxTreeDepth = 64;
int DownloadTree(DownloadBatch& batch, const std::string& remoteParent, const std::string& localParent,
                 const std::string& remoteName, const std::string& localName);

}  // namespace vorlix
