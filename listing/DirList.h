#pragma once
// A directory as the file list shows it: one row per entry, the row owning
// its entry through the row's user data. The view reads `rows` directly.
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "listing/DirEntry.h"
#include "listing/SortOrder.h"
#include "platform/ListRows.h"

namespace vorlix {

class DirList {
public:
    DirList() = default;
    DirList(const DirList&) = delete;
    DirList& operator=(const DirList&) = delete;
    ~DirList();

    // The entry of row `index`; null for a row without one (a message row).
    DirEntry* Entry(size_t index) const { return static_cast<DirEntry*>(rows[index].userData); }
    // Gives up the entries without freeing them (they move to other rows).
    void ReleaseEntries();

    RowList rows;
    // Set when the listing was stopped short: the entries it kept.
    std::optional<size_t> stoppedAfter;
    // The order the rows were put in; unset when they keep another (the
    // Aminet index's own).
    std::optional<SortOrder> order;
};

// A name beginning with '.', hidden while "Show dot-files" is off.
bool IsDotFileName(std::string_view name);
// The hidden state a new row gets under the current "Show dot-files".
bool HiddenByDotFileRule(const DirEntry& entry);

// The row of an entry, untagged, hidden by the dot-file rule. The row does
// not own the entry until it is put into a DirList. Its six cells are not
// stored: DirListCell makes them from the entry when the view draws them.
ListRow NewEntryRow(DirEntry* entry);
// The same with the hidden state and the entry's kind already known.
ListRow EntryRow(DirEntry* entry, bool hidden, bool directory);

// Cell `column` of a DirList row: name, size, "(dir)" or "(link)", date,
// owner, group; for an Aminet index entry name, size, archive directory,
// description and two empty cells. A row without an entry (a message row)
// keeps its own cells.
ListCell DirListCell(const ListRow& row, size_t column);

}  // namespace vorlix
