#include "ui/FileListGadget.h"

#include "listing/FileListView.h"
#include "ui/toolkit/ListView.h"

namespace vorlix {

namespace {

toolkit::WindowId viewWindow = toolkit::kNoWindow;
toolkit::GadgetId viewList = 0;

void Show(DirList& list, bool keepPosition) {
    toolkit::AttachOptions options;
    options.keepPosition = keepPosition;
    options.cellSource = &DirListCell;
    toolkit::AttachList(viewWindow, viewList, &list.rows, DirListColumns(), options);
}

void Detach() { toolkit::DetachList(viewWindow, viewList); }

bool RemoveRow(DirList& list, size_t index) {
    if (toolkit::AttachedRows(viewWindow, viewList) != &list.rows) return false;
    toolkit::RemoveRow(viewWindow, viewList, index);
    return true;
}

}  // namespace

void InstallFileListView(toolkit::WindowId window, toolkit::GadgetId list) {
    viewWindow = window;
    viewList = list;
    SetFileListViewHooks({.show = &Show, .detach = &Detach, .removeRow = &RemoveRow});
}

void RemoveFileListView() {
    SetFileListViewHooks({});
    viewWindow = toolkit::kNoWindow;
}

}  // namespace vorlix
