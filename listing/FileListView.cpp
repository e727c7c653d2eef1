#include "listing/FileListView.h"

#include <cstddef>

#include "ui/toolkit/ListView.h"

namespace vorlix {

DirList* fileList = nullptr;
DirCache dirCache;

namespace {
toolkit::WindowId viewWindow = toolkit::kNoWindow;
toolkit::GadgetId viewList = 0;
}  // namespace

void SetFileListView(toolkit::WindowId window, toolkit::GadgetId list) {
    viewWindow = window;
    viewList = list;
}

namespace {
void AttachFileList(bool keepPosition) {
    if (viewWindow != toolkit::kNoWindow) {
        if (!fileList) {
            toolkit::DetachList(viewWindow, viewList);
        } else {
            toolkit::AttachOptions options;
            options.keepPosition = keepPosition;
            options.cellSource = &DirListCell;
            toolkit::AttachList(viewWindow, viewList, &fileList->rows, DirListColumns(), options);
        }
    }
    // Without a view nothing shows the list left over either.
    dirCache.ViewShows(fileList);
}
}  // namespace

void ShowDirList(bool resetView) {
    if (fileList && resetView)
        for (toolkit::ListRow& row : fileList->rows) row.tagged = false;
    AttachFileList(!resetView);
}

void ShowDirListAtTop() { AttachFileList(false); }

void DetachDirList() {
    if (viewWindow != toolkit::kNoWindow) toolkit::DetachList(viewWindow, viewList);
}

void RemoveFileListRow(size_t index) {
    if (!fileList || index >= fileList->rows.size()) return;
    DirEntry* entry = fileList->Entry(index);
    fileList->rows[index].userData = nullptr;
    FreeDirEntry(entry);
    if (viewWindow != toolkit::kNoWindow && toolkit::AttachedRows(viewWindow, viewList) == &fileList->rows) {
        toolkit::RemoveRow(viewWindow, viewList, index);
    } else {
        fileList->rows.erase(fileList->rows.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void ClearDirCache(bool all) {
    if (all) DetachDirList();
    dirCache.Clear(all, fileList);
    if (all) fileList = nullptr;
}

}  // namespace vorlix
