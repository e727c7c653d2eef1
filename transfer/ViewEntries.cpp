#include <memory>
#include <optional>
#include <string>

#include "listing/FileListView.h"
#include "platform/AmigaPath.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "transfer/Downloads.h"
#include "transfer/LocalTarget.h"
#include "transfer/RemotePath.h"
#include "transfer/Viewing.h"

namespace vorlix {

namespace {

constexpr const char* kViewDrawer = "T:";

std::optional<size_t> FirstTagged(const DirList& list) {
    for (size_t i = 0; i < list.rows.size(); ++i)
        if (list.rows[i].tagged && list.Entry(i) != nullptr) return i;
    return std::nullopt;
}

bool AnyTagged(const DirList& list) { return FirstTagged(list).has_value(); }

// Where `remoteName` lands in "T:", checked to fit before anything is
// fetched; none (reported) when it does not.
std::optional<std::string> ViewPathFor(std::string_view remoteName) {
    const std::optional<std::string> name = LocalNameFor(remoteName);
    if (!name) return std::nullopt;
    if (LocalPathIn(kViewDrawer, *name, kViewPathSize)) return AddPart(kViewDrawer, *name);
    const std::string text = FormatText(GetString(MSG_LOCAL_PATH_REFUSED), name->c_str());
    ShowBatchError(text);
    return std::nullopt;
}

// Fetches `entry` (a copy, as the one tagged row of a list of its own) into
// "T:"; true when it arrived. "T:" is private to the user and holds only
// copies fetched for viewing, so an earlier copy is replaced without asking.
bool FetchForViewing(const DirEntry& entry, int mode, const TransferContext& context) {
    DirList single;
    single.Append(DirEntry(entry)).tagged = true;
    return DownloadEntries(single, kViewDrawer, mode, context, true) == BATCH_DONE;
}

// By its entry: the list may have been sorted again while the file came.
void Untag(const DirEntry& entry) {
    DetachDirList();
    for (ListRow& row : fileList->rows)
        if (row.userData == &entry) row.tagged = false;
    ShowDirList(false);
}

void ViewReadme(const DirEntry& entry, int mode, const TransferContext& context) {
    if (entry.readmeSize == 0) return;
    const std::string readme = ReadmeName(entry.name, entry.readmeCut);
    const std::optional<std::string> viewPath = ViewPathFor(readme);
    if (!viewPath) return;
    DirEntry fetched;
    fetched.name = AddPart(entry.owner.value_or(""), readme);
    fetched.mode = MODE_FILE;
    fetched.size = entry.readmeSize;
    if (FetchForViewing(fetched, mode, context)) ViewFile(*viewPath, context);
}

void ViewRow(const DirEntry& entry, int mode, const TransferContext& context) {
    if (IsDirectoryMode(entry.mode)) {
        ShowBatchError(GetString(MSG_CANNOT_DOWNLOAD_DIRS));
        return;
    }
    DirEntry fetched = entry;
    if (IsLinkMode(entry.mode)) fetched.name = LinkName(entry.name);
    const std::optional<std::string> viewPath = ViewPathFor(fetched.name);
    if (!viewPath || !FetchForViewing(fetched, mode, context)) return;
    Untag(entry);
    ViewFile(*viewPath, context);
}

}  // namespace

void ViewEntries(bool readmeMode, int mode, const TransferContext& context) {
    if (fileList == nullptr) return;
    const std::optional<size_t> row = FirstTagged(*fileList);
    if (!row) return;
    const DirEntry& entry = *fileList->Entry(*row);
    const BatchHooks& hooks = GetBatchHooks();
    if (hooks.busyPointer != nullptr) hooks.busyPointer(true);
    if (readmeMode) {
        ViewReadme(entry, mode, context);
    } else {
        ViewRow(entry, mode, context);
    }
    if (hooks.setMainWindowState != nullptr)
        hooks.setMainWindowState(AnyTagged(*fileList) ? MainState::RowsTagged : MainState::Connected);
    if (hooks.busyPointer != nullptr) hooks.busyPointer(false);
}

}  // namespace vorlix
