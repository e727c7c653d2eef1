#include "ftp/Transfer.h"
#include "transfer/BatchWindow.h"
#include "transfer/Downloads.h"

namespace vorlix {

int DownloadFile(DownloadBatch& batch, const std::string& remoteName, const std::string& localPath, int64_t size) {
    ShowBatchFile(remoteName, localPath, size);
    int64_t offset = 0;
    if (!CheckExisting(batch, localPath, size, offset)) return TRANSFER_DONE;
    return ReceiveFile("RETR", localPath.c_str(), remoteName.c_str(), offset, size);
}

}  // namespace vorlix
