/*
 * Fetches one remote file into a local path for a batch. It shows the file in the window, stops
 * when CheckLocalLink refuses the path, and lets CheckExisting settle an existing file. It then
 * receives the file with RETR from the chosen offset.
 */
#include <filesystem>

#include "ftp/ControlConnection.h"
#include "ftp/Transfer.h"
#include "transfer/BatchWindow.h"
#include "transfer/Downloads.h"
#include "transfer/LocalLinks.h"

namespace vorlix {

int DownloadFile(DownloadBatch& batch, const std::string& remoteName, const std::string& localPath, int64_t size) {
    ShowBatchFile(remoteName, localPath, size);
    const std::string drawer =
        batch.treeDrawer.empty() ? std::filesystem::path(localPath).parent_path().string() : batch.treeDrawer;
    const LocalWrite write = CheckLocalLink(batch.context, drawer, localPath);
    if (!write.allowed) return DOWNLOAD_SKIPPED;
    int64_t offset = 0;
    // A kept local file reports Done, so the batch goes on as if it had arrived.
    if (!CheckExisting(batch, localPath, size, offset)) return TransferResultCode(TransferResult::Done);
    return TransferResultCode(
        ReceiveFile(*batch.context.connection, "RETR", write.path.c_str(), remoteName.c_str(), offset, size));
}

}  // namespace vorlix
