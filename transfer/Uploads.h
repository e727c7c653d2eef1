#pragma once
// Uploads of local files.
#include "listing/DirList.h"
#include "transfer/BatchHooks.h"

namespace vorlix {

// Sends the files that the rows of `list` name (each entry's name is a
// local path, its size the file's or 0 when unknown) in transfer mode
// `mode`. The list is consumed from the front. Each file goes to
// `remoteName` when given, else to its own final component; in Aminet mode
// to "new/" and that component. A file that the shown file list already
// holds brings up the question (overwrite, overwrite all, cancel), in quiet
// mode too. A BatchResult; without a transfer window the failed file's
// transfer result (its TransferResultCode).
int UploadFiles(DirList& list, const char* remoteName, int mode, const TransferContext& context);

}  // namespace vorlix
