#include <sys/stat.h>

#include <cerrno>
#include <deque>
#include <memory>
#include <optional>

#include "ftp/ControlConnection.h"
#include "ftp/RemoteDir.h"
#include "ftp/ReplyTextAfter.h"
#include "ftp/RemoteSession.h"
#include "ftp/Transfer.h"
#include "ftp/TransferType.h"
#include "listing/ListOrder.h"
#include "listing/fetch/ReadDirectory.h"
#include "platform/Assign.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/LogLine.h"
#include "settings/Settings.h"
#include "transfer/Downloads.h"
#include "transfer/LocalLinks.h"
#include "transfer/LocalTarget.h"
#include "transfer/RemotePath.h"

namespace vorlix {

namespace {

// A directory being fetched and the ones it lies in, for telling when a
// directory leads back to one of them: its remote path with "." and ".."
// worked out, and the path the server reported for it (empty when none).
struct Ancestor {
    std::string path;
    std::string reported;
    std::shared_ptr<const Ancestor> parent;
};

// One directory still to fetch; depth 1 is the tree's own directory.
struct TreeItem {
    std::string remoteParent;
    std::string dirname;
    std::string localParent;
    std::string localname;
    int depth = 1;
    std::shared_ptr<const Ancestor> ancestors;
};

using TreeQueue = std::deque<TreeItem>;

enum class DirOutcome { Fetched, Skipped, Failed };

bool MakeLocalDrawer(const std::string& path) { return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST; }

// The ancestor that `path` (or `reported`, when not empty) names again.
const Ancestor* LeadsBackTo(const Ancestor* chain, const std::string& path, const std::string& reported) {
    for (const Ancestor* a = chain; a != nullptr; a = a->parent.get()) {
        if (a->path == path || a->reported == path) return a;
        if (!reported.empty() && (a->path == reported || a->reported == reported)) return a;
    }
    return nullptr;
}

DirOutcome Skip(const CatalogEntry& text, const std::string& remotePath, const char* more = nullptr) {
    LogLine(FormatText(GetString(text), remotePath.c_str(), more));
    return DirOutcome::Skipped;
}

// Queues the directory `remoteName` found in `item` unless its name cannot
// be a local one (that refusal is logged).
void QueueDirectory(TreeQueue& queue, const TreeItem& item, const std::shared_ptr<const Ancestor>& self,
                    const std::string& remotePath, const std::string& localPath, const std::string& remoteName) {
    if (std::optional<std::string> local = LocalNameFor(remoteName))
        queue.push_back({remotePath, remoteName, localPath, std::move(*local), item.depth + 1, self});
}

// A file of the directory being fetched; a name that cannot be a local one
// is skipped. DownloadFile's code.
int FetchFile(DownloadBatch& batch, const std::string& localDrawer, const std::string& remoteName, int64_t size) {
    const std::optional<std::string> name = LocalNameFor(remoteName);
    if (!name) return TransferResultCode(TransferResult::Done);
    const std::optional<std::string> local = LocalPathIn(localDrawer, *name);
    if (!local) return TransferResultCode(TransferResult::Done);
    return DownloadFile(batch, remoteName, *local, size);
}

// Whether the directory `item` may be entered: neither too deep nor
// leading back, with paths that fit. On the way the server changes into
// it. Fills the local path and the directory's ancestry.
DirOutcome EnterDirectory(DownloadBatch& batch, const TreeItem& item, const std::string& remotePath,
                          std::string& localPath, std::shared_ptr<const Ancestor>& self) {
    if (item.depth > kMaxTreeDepth) return Skip(MSG_TREE_DIR_TOO_DEEP, remotePath);
    const std::string normal = NormalizeRemotePath(remotePath);
    if (const Ancestor* a = LeadsBackTo(item.ancestors.get(), normal, {}))
        return Skip(MSG_TREE_DIR_LOOPS, remotePath, a->path.c_str());
    const std::optional<std::string> local = JoinLocalPath(item.localParent, item.localname);
    // "CWD ", the path and CR LF make the command.
    if (!local || remotePath.size() + 6 > kCommandLineMax) return Skip(MSG_TREE_DIR_PATH_TOO_LONG, remotePath);
    localPath = *local;

    ControlConnection& c = *batch.context.connection;
    static_cast<void>(c.Command("CWD %s", remotePath.c_str()));
    if (c.replyCode != 250) {
        ShowBatchError(FailureWithReply(c, GetString(MSG_REMOTE_CD_FAILED), remotePath));
        return DirOutcome::Failed;
    }
    // A link on the server may lead back where the names do not show it;
    // a server that resolves links in its PWD tells.
    const std::string reported = ReportedRemoteDir(c);
    if (const Ancestor* a = LeadsBackTo(item.ancestors.get(), normal, reported))
        return Skip(MSG_TREE_DIR_LOOPS, remotePath, a->path.c_str());
    self = std::make_shared<const Ancestor>(Ancestor{normal, reported, item.ancestors});

    const LocalWrite write = CheckLocalLink(batch.context, batch.treeDrawer, localPath);
    if (!write.allowed) return DirOutcome::Skipped;
    return MakeLocalDrawer(localPath) ? DirOutcome::Fetched : DirOutcome::Failed;
}

// Fetches the files of one directory and queues its directories (and the
// links that turn out to be directories). Failed ends the tree; Skipped
// (this directory, or some of its files) leaves it incomplete.
DirOutcome FetchDirectory(DownloadBatch& batch, const TreeItem& item, TreeQueue& queue) {
    const std::string remotePath = JoinRemotePath(item.remoteParent, item.dirname);
    std::string localPath;
    std::shared_ptr<const Ancestor> self;
    if (const DirOutcome entered = EnterDirectory(batch, item, remotePath, localPath, self);
        entered != DirOutcome::Fetched)
        return entered;
    const std::unique_ptr<DirList> list = ReadDirectory(*batch.context.connection, batch.context.listingOrder, settings.MaxListingEntries);
    if (!list) return DirOutcome::Failed;
    // The listing came in text mode; the files come in the batch's mode.
    static_cast<void>(SetTransferType(*batch.context.connection, batch.type));

    for (size_t i = 0; i < list->rows.size(); ++i) {
        const DirEntry* entry = list->Entry(i);
        const uint32_t type = entry != nullptr ? entry->mode & MODE_TYPE_MASK : 0;
        if (type == MODE_FILE || type == MODE_LINK) ++batch.treeFiles.found;
    }
    ShowTreeTitle(batch.treeFiles);
    // A file (or a link, until it turns out to be a directory) is done
    // however it went: the title counts what is left to try.
    auto countDone = [&batch] {
        ++batch.treeFiles.done;
        ShowTreeTitle(batch.treeFiles);
    };

    bool skipped = false;
    auto entries = [&list](uint32_t type, auto&& visit) {
        for (size_t i = 0; i < list->rows.size(); ++i) {
            const DirEntry* entry = list->Entry(i);
            if (entry != nullptr && (entry->mode & MODE_TYPE_MASK) == type && !visit(*entry)) return false;
        }
        return true;
    };
    const bool filesDone = entries(MODE_FILE, [&](const DirEntry& entry) {
        const int result = FetchFile(batch, localPath, entry.name, entry.size);
        countDone();
        skipped |= result == DOWNLOAD_SKIPPED;
        return result == TransferResultCode(TransferResult::Done) || result == DOWNLOAD_SKIPPED;
    });
    if (!filesDone) return DirOutcome::Failed;
    entries(MODE_DIRECTORY, [&](const DirEntry& entry) {
        QueueDirectory(queue, item, self, remotePath, localPath, entry.name);
        return true;
    });
    const bool linksDone = entries(MODE_LINK, [&](const DirEntry& entry) {
        const std::string name = LinkName(entry.name);
        const int result = FetchFile(batch, localPath, name, -1);
        if (result == TransferResultCode(TransferResult::NotStarted)) {
            // A directory after all: its files count once it is listed.
            --batch.treeFiles.found;
            ShowTreeTitle(batch.treeFiles);
            QueueDirectory(queue, item, self, remotePath, localPath, name);
        } else {
            countDone();
        }
        skipped |= result == DOWNLOAD_SKIPPED;
        // An abort ends the whole batch, and so does a file that arrived
        // incomplete, as for any file of the tree; other failures of a link
        // do not.
        return result != TransferResultCode(TransferResult::Aborted) &&
               result != TransferResultCode(TransferResult::Failed);
    });
    if (!linksDone) return DirOutcome::Failed;
    return skipped ? DirOutcome::Skipped : DirOutcome::Fetched;
}

}  // namespace

int DownloadTree(DownloadBatch& batch, const std::string& remoteParent, const std::string& localParent,
                 const std::string& remoteName, const std::string& localName) {
    batch.treeDrawer = ResolvePath(localParent).value_or(localParent);
    batch.treeFiles = {};
    TreeQueue queue;
    queue.push_back({remoteParent, remoteName, localParent, localName, 1, nullptr});
    int result = TREE_DONE;
    while (!queue.empty()) {
        const TreeItem item = std::move(queue.front());
        queue.pop_front();
        const DirOutcome outcome = FetchDirectory(batch, item, queue);
        if (outcome == DirOutcome::Failed) {
            result = TREE_FAILED;
            break;
        }
        if (outcome == DirOutcome::Skipped) result = TREE_INCOMPLETE;
    }
    batch.treeDrawer.clear();
    static_cast<void>(batch.context.connection->Command("CWD %s", remoteParent.c_str()));
    return result;
}

}  // namespace vorlix
