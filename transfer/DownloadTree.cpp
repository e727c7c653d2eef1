#include <sys/stat.h>

#include <cerrno>
#include <deque>
#include <memory>
#include <optional>

#include "ftp/FtpCommand.h"
#include "ftp/FtpConnection.h"
#include "ftp/RemoteSession.h"
#include "ftp/Transfer.h"
#include "ftp/TransferType.h"
#include "listing/ListOrder.h"
#include "listing/ReadDirectory.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "settings/Settings.h"
#include "transfer/Downloads.h"
#include "transfer/LocalTarget.h"
#include "transfer/RemotePath.h"

namespace vorlix {

namespace {

// One directory still to fetch.
struct TreeItem {
    std::string remoteParent;
    std::string dirname;
    std::string localParent;
    std::string localname;
};

using TreeQueue = std::deque<TreeItem>;

bool MakeLocalDrawer(const std::string& path) { return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST; }

// Queues the directory `remoteName` of `remotePath` unless its name cannot
// be a local one (that refusal is logged).
void QueueDirectory(TreeQueue& queue, const std::string& remotePath, const std::string& localPath,
                    const std::string& remoteName) {
    if (std::optional<std::string> local = LocalNameFor(remoteName))
        queue.push_back({remotePath, remoteName, localPath, std::move(*local)});
}

// A file of the directory being fetched; a name that cannot be a local one
// is skipped. A transfer result.
int FetchFile(DownloadBatch& batch, const std::string& localDrawer, const std::string& remoteName, int64_t size) {
    const std::optional<std::string> name = LocalNameFor(remoteName);
    if (!name) return TRANSFER_DONE;
    const std::optional<std::string> local = LocalPathIn(localDrawer, *name);
    if (!local) return TRANSFER_DONE;
    return DownloadFile(batch, remoteName, *local, size);
}

// Fetches the files of one directory and queues its directories (and the
// links that turn out to be directories). False ends the tree.
bool FetchDirectory(DownloadBatch& batch, const TreeItem& item, TreeQueue& queue) {
    const std::optional<std::string> localPath = LocalPathIn(item.localParent, item.localname);
    if (!localPath || !MakeLocalDrawer(*localPath)) return false;
    const std::string remotePath = JoinRemotePath(item.remoteParent, item.dirname);
    FtpCommand("CWD %s", remotePath.c_str());
    if (ftpConnection.replyCode != 250) {
        ShowBatchError(GetString(MSG_REMOTE_CD_FAILED));
        return false;
    }
    const std::unique_ptr<DirList> list = ReadDirectory(remoteSession.osType, batch.context.listingOrder, settings.MaxListingEntries);
    if (!list) return false;
    // The listing came in text mode; the files come in the batch's mode.
    SetTransferType(batch.type);

    auto entries = [&list](uint32_t type, auto&& visit) {
        for (size_t i = 0; i < list->rows.size(); ++i) {
            const DirEntry* entry = list->Entry(i);
            if (entry != nullptr && (entry->mode & MODE_TYPE_MASK) == type && !visit(*entry)) return false;
        }
        return true;
    };
    const bool filesDone = entries(MODE_FILE, [&](const DirEntry& entry) {
        return FetchFile(batch, *localPath, entry.name, entry.size) == TRANSFER_DONE;
    });
    if (!filesDone) return false;
    entries(MODE_DIRECTORY, [&](const DirEntry& entry) {
        QueueDirectory(queue, remotePath, *localPath, entry.name);
        return true;
    });
    return entries(MODE_LINK, [&](const DirEntry& entry) {
        const std::string name = LinkName(entry.name);
        const int result = FetchFile(batch, *localPath, name, -1);
        if (result == TRANSFER_NOT_STARTED) QueueDirectory(queue, remotePath, *localPath, name);
        // An abort ends the whole batch, and so does a file that arrived
        // incomplete, as for any file of the tree; other failures of a link
        // do not.
        return result != TRANSFER_ABORTED && result != TRANSFER_FAILED;
    });
}

}  // namespace

int DownloadTree(DownloadBatch& batch, const std::string& remoteParent, const std::string& localParent,
                 const std::string& remoteName, const std::string& localName) {
    TreeQueue queue;
    queue.push_back({remoteParent, remoteName, localParent, localName});
    int result = 0;
    while (!queue.empty()) {
        const TreeItem item = std::move(queue.front());
        queue.pop_front();
        if (!FetchDirectory(batch, item, queue)) {
            result = 1;
            break;
        }
    }
    FtpCommand("CWD %s", remoteParent.c_str());
    return result;
}

}  // namespace vorlix
