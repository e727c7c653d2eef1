#pragma once
// List views show a row list that the program owns. The view keeps a
// pointer to the attached list and reads it on demand (so 100,000 rows cost
// no widget per row); the program detaches the list before it changes rows
// and attaches it again afterwards, or uses AppendRow/RemoveRow, which keep
// the view in step. The `tagged` flag of rows is written as the user selects
// them, by the rules of ListModel.h: a row of a read-only list, a read-only
// row and a hidden row are never tagged, and a list without multiSelect has
// at most one tagged row.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/ListRows.h"
#include "ui/toolkit/Types.h"

namespace vorlix::toolkit {

// The row records live below the toolkit, so that the layers under the
// windows can keep them (platform/ListRows.h).
using ListCell = vorlix::ListCell;
using ListRow = vorlix::ListRow;
using RowList = vorlix::RowList;
using CellSource = vorlix::CellSource;

enum class SortMark { None, Ascending, Descending };

struct ListColumn {
    int width = 0;            // pixels; 0 fits the column to its contents
    // A click on its title is reported (InputEvent::column); sorting stays
    // the program's job.
    bool sortable = false;
    bool alignRight = false;  // cells drawn against the right edge (numbers)
    // Share of the room the columns leave in the view, among the columns
    // with a weight; 0 takes none.
    int weight = 0;
    // What the column holds, for screen readers; a view shows the titles
    // only when a column is sortable.
    std::string title = {};
    SortMark sortMark = SortMark::None;  // drawn on the title: the list's order
};

struct AttachOptions {
    int selectedRow = -1;   // the only row tagged after attaching (if it can be); -1 keeps the rows' flags
    int showRow = -1;       // row to bring into view; -1: the top
    bool showLast = false;  // scroll to the last row instead (the log)
    // Keep the view's scroll position (clamped to the new rows) instead of
    // showing the top; showRow and showLast still apply.
    bool keepPosition = false;
    // The cells of rows without their own (see CellSource).
    CellSource cellSource = nullptr;
};

enum class ScrollStep { LineUp, LineDown, PageUp, PageDown, Top, Bottom };

// `rows` must stay valid until DetachList() or another AttachList().
// `columns` replaces the view's column set (several columns, or the
// one-column set of a welcome list).
void AttachList(WindowId window, GadgetId list, RowList* rows, const std::vector<ListColumn>& columns,
                const AttachOptions& options = {});
void DetachList(WindowId window, GadgetId list);
// The attached list, or none.
RowList* AttachedRows(WindowId window, GadgetId list);
// The cell the view draws for row `index` of the attached list (see
// CellSource); none without a list or past its end.
std::optional<ListCell> ViewCell(WindowId window, GadgetId list, size_t index, size_t column);

// Change the attached list and the view together.
void AppendRow(WindowId window, GadgetId list, ListRow row);
void RemoveRow(WindowId window, GadgetId list, size_t index);
// Tag (or untag) every row that can be tagged (see above); hidden rows keep
// their flag. Tagging all does nothing in a list without multiSelect.
void TagAllRows(WindowId window, GadgetId list, bool tagged);
// The program changed the `tagged` flags of the attached rows in place (no
// row added, removed, hidden or shown): the view shows the new tags without
// attaching the list again. Tags the rules above refuse are cleared.
void ShowRowTags(WindowId window, GadgetId list);

void ScrollList(WindowId window, GadgetId list, ScrollStep step, int count = 1);
void ShowListRow(WindowId window, GadgetId list, size_t index);

// The current row: the one the keyboard acts on, drawn with the focus
// frame. Attaching other rows makes the first shown row current; the same
// rows attached again keep it. -1 when the list shows no row.
int CurrentRow(WindowId window, GadgetId list);
// Makes row `index` current and brings it into view.
void SetCurrentRow(WindowId window, GadgetId list, size_t index);
// Moves the current row by a line, a page (the rows the view shows) or to
// the first or last shown row, and brings it into view.
void MoveCurrentRow(WindowId window, GadgetId list, ScrollStep step);

}  // namespace vorlix::toolkit
