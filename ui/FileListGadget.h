#pragma once
// The list view gadget that shows the file list: installs the listing
// layer's view hooks for it while it exists.
#include <vector>

#include "ui/toolkit/ListView.h"

namespace vorlix {

// The list view's columns for a DirList: the name column takes the room the
// other five leave.
std::vector<toolkit::ListColumn> DirListColumns();
// The sort column (settings/SortMode.h) a click on the title of list column
// `listColumn` sorts by; -1 for a column that does not sort.
int SortColumnOfListColumn(int listColumn);

void InstallFileListView(toolkit::WindowId window, toolkit::GadgetId list);
void RemoveFileListView();

}  // namespace vorlix
