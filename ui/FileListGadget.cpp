#include "ui/FileListGadget.h"

#include <iterator>
#include <vector>

#include "core/SessionState.h"
#include "listing/FileListView.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "settings/SortMode.h"

namespace vorlix {

namespace {

toolkit::WindowId viewWindow = toolkit::kNoWindow;
toolkit::GadgetId viewList = 0;

// The list columns that sort, by the sort column they stand for.
constexpr int kNameColumn = 0;
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

int ListColumnOf(SortColumn column) {
    switch (column) {
        case SORT_COLUMN_DATE: return kDateColumn;
        case SORT_COLUMN_SIZE: return kSizeColumn;
        case SORT_COLUMN_NAME: break;
    }
    return kNameColumn;
}

// The columns with their titles, the name, size and date ones sortable
// with the list's order marked. An Aminet index fills them with other
// things (archive directory, description): those stay unnamed and unsorted.
std::vector<toolkit::ListColumn> NamedColumns() {
    std::vector<toolkit::ListColumn> columns = DirListColumns();
    if (sessionState.aminetMode) return columns;
    const CatalogEntry* const names[] = {&MSG_COLUMN_NAME,  &MSG_COLUMN_SIZE,  &MSG_COLUMN_KIND,
                                         &MSG_COLUMN_DATE, &MSG_COLUMN_OWNER, &MSG_COLUMN_GROUP};
    for (size_t c = 0; c < columns.size() && c < std::size(names); ++c) columns[c].title = GetString(*names[c]);
    for (const int c : {kNameColumn, kSizeColumn, kDateColumn}) columns[static_cast<size_t>(c)].sortable = true;
    // Names and sizes go up, dates newest first, unless reversed.
    const SortColumn sorted = SortColumnOf(sortMode);
    const bool up = (sorted == SORT_COLUMN_DATE) == SortReversedOf(sortMode);
    columns[static_cast<size_t>(ListColumnOf(sorted))].sortMark = up ? toolkit::SortMark::Ascending : toolkit::SortMark::Descending;
    return columns;
}

void Show(DirList& list, bool keepPosition) {
    toolkit::AttachOptions options;
    options.keepPosition = keepPosition;
    options.cellSource = &DirListCell;
    toolkit::AttachList(viewWindow, viewList, &list.rows, NamedColumns(), options);
}

void Detach() { toolkit::DetachList(viewWindow, viewList); }

bool RemoveRow(DirList& list, size_t index) {
    if (toolkit::AttachedRows(viewWindow, viewList) != &list.rows) return false;
    toolkit::RemoveRow(viewWindow, viewList, index);
    return true;
}

bool ShowTags(DirList& list) {
    if (toolkit::AttachedRows(viewWindow, viewList) != &list.rows) return false;
    toolkit::ShowRowTags(viewWindow, viewList);
    return true;
}

}  // namespace

std::vector<toolkit::ListColumn> DirListColumns() {
    // Six untitled columns fitted to their contents; the name takes what
    // the others leave, the rest stand against their right edge.
    std::vector<toolkit::ListColumn> columns(6, toolkit::ListColumn{.alignRight = true});
    columns[0] = toolkit::ListColumn{.weight = 100};
    return columns;
}

int SortColumnOfListColumn(int listColumn) {
    switch (listColumn) {
        case kNameColumn: return SORT_COLUMN_NAME;
        case kSizeColumn: return SORT_COLUMN_SIZE;
        case kDateColumn: return SORT_COLUMN_DATE;
        default: return -1;
    }
}

void InstallFileListView(toolkit::WindowId window, toolkit::GadgetId list) {
    viewWindow = window;
    viewList = list;
    SetFileListViewHooks({.show = &Show, .detach = &Detach, .removeRow = &RemoveRow, .showTags = &ShowTags});
}

void RemoveFileListView() {
    SetFileListViewHooks({});
    viewWindow = toolkit::kNoWindow;
}

}  // namespace vorlix
