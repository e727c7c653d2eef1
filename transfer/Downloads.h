#pragma once
// Downloads of tagged rows: files, links and whole directory trees, with the
// question about an existing local file (overwrite, overwrite all, resume,
// cancel).
#include <cstdint>
#include <string>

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

// One download batch: its context, its transfer type (an index of
// transferTypes) and the overwrite-all answer.
struct DownloadBatch {
    const TransferContext& context;
    int type = 0;
    bool overwriteAll = false;
};

// Downloads the tagged rows of `list` to `target` (null: the local drawer;
// see DownloadTargetPath) in transfer mode `mode` (0 binary, 1 ASCII): the
// rows tagged when it starts, in their order then, even if the list is
// sorted again meanwhile. Rows done lose their tags, except in the shown
// file list. With `replaceExisting` a file already there is replaced
// without the question (a file fetched again for viewing).
int DownloadEntries(DirList& list, const char* target, int mode, const TransferContext& context,
                    bool replaceExisting = false);

// Whether to fetch into `localPath` (a Linux path), and from which offset:
// an existing file brings up the question unless in quiet mode or after
// "Overwrite all"; "Resume transfer" is offered when `newSize` is greater
// than the local size, both taken as unsigned (an unknown size, -1, always
// is). False to skip the file.
bool CheckExisting(DownloadBatch& batch, const std::string& localPath, int64_t newSize, int64_t& offset);

// One file: shown in the transfer window, checked, received. A transfer
// result; 0 also when the user skipped it.
int DownloadFile(DownloadBatch& batch, const std::string& remoteName, const std::string& localPath, int64_t size);

// Copies the remote directory `remoteName` under `remoteParent` into
// `localName` under `localParent`, breadth-first: every file of a directory
// before the directories found in it, each directory read in the file
// list's order (batch.context.listingOrder). The server's directory is put
// back to `remoteParent` at the end. 0 done, 1 failed.
int DownloadTree(DownloadBatch& batch, const std::string& remoteParent, const std::string& localParent,
                 const std::string& remoteName, const std::string& localName);

}  // namespace vorlix
