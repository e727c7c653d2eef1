#include "listing/FileListView.h"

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

void ShowDirList(bool resetView) {
    if (fileList && resetView)
        for (toolkit::ListRow& row : fileList->rows) row.tagged = false;
    if (viewWindow != toolkit::kNoWindow) {
        if (!fileList) {
            toolkit::DetachList(viewWindow, viewList);
        } else {
            toolkit::AttachOptions options;
            options.keepPosition = !resetView;
            options.cellSource = &DirListCell;
            toolkit::AttachList(viewWindow, viewList, &fileList->rows, DirListColumns(), options);
        }
    }
    // Without a view nothing shows the list left over either.
    dirCache.ViewShows(fileList);
}

void DetachDirList() {
    if (viewWindow != toolkit::kNoWindow) toolkit::DetachList(viewWindow, viewList);
}

void ClearDirCache(bool all) {
    if (all) DetachDirList();
    dirCache.Clear(all, fileList);
    if (all) fileList = nullptr;
}

}  // namespace vorlix
