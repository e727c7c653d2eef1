/*
 * Keeps the shown list and the cache of directories, and sends each change of the shown list
 * through the hooks the view installed; with no hooks installed, the calls change only the list
 * itself.
 */
#include "listing/FileListView.h"

#include <cstddef>

namespace vorlix {

DirList* fileList = nullptr;
DirCache dirCache;

namespace {
FileListViewHooks view;

// Shows `fileList` when both a show hook and a list exist, and otherwise lets the view detach;
// either way the cache learns which list is now shown.
void AttachFileList(bool keepPosition) {
    if (view.show && fileList) {
        view.show(*fileList, keepPosition);
    } else if (view.detach) {
        view.detach();
    }
    // Without a view nothing shows the list left over either.
    dirCache.ViewShows(fileList);
}
}  // namespace

void SetFileListViewHooks(const FileListViewHooks& hooks) { view = hooks; }

void ShowDirList(bool resetView) {
    if (fileList && resetView)
        for (ListRow& row : fileList->rows) row.tagged = false;
    AttachFileList(!resetView);
}

void ShowDirListAtTop() { AttachFileList(false); }

void ShowDirListTags() {
    if (fileList && view.showTags && view.showTags(*fileList)) return;
    ShowDirList(false);
}

void DetachDirList() {
    if (view.detach) view.detach();
}

void RemoveFileListRow(size_t index) {
    if (!fileList || index >= fileList->rows.size()) return;
    fileList->ForgetEntry(index);
    // When there is no removeRow hook, or the view does not show this list, the row is erased
    // here; ForgetEntry has already run in both cases.
    if (!view.removeRow || !view.removeRow(*fileList, index))
        fileList->rows.erase(fileList->rows.begin() + static_cast<std::ptrdiff_t>(index));
}

void ClearDirCache(bool all) {
    if (all) DetachDirList();
    dirCache.Clear(all, fileList);
    if (all) fileList = nullptr;
}

}  // namespace vorlix
