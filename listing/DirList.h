#pragma once
// A directory as the file list shows it: one row per entry. The list owns
// its entries; a row points at its entry through the row's user data, which
// never owns it. The view reads `rows` directly.
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "listing/DirEntry.h"
#include "listing/EntryStore.h"
#include "listing/SortOrder.h"
#include "platform/ListRows.h"

namespace vorlix {

class DirList {
public:
    DirList() = default;
    DirList(const DirList&) = delete;
    DirList& operator=(const DirList&) = delete;

    // The entry of row `index`; null for a row without one (a message row).
    DirEntry* Entry(size_t index) const { return static_cast<DirEntry*>(rows[index].userData); }

    // Keeps `entry` for the list's lifetime, for a row to point at. Throws
    // std::bad_alloc (nothing kept) when memory runs out.
    DirEntry& Keep(DirEntry&& entry) { return entries_.Keep(std::move(entry)); }
    // Keeps `entry` and appends its row (NewEntryRow). Throws std::bad_alloc
    // when memory runs out.
    ListRow& Append(DirEntry&& entry);
    // Takes over every entry of `entries`, which rows of this list point at.
    void AdoptEntries(EntryStore&& entries) { entries_.Adopt(std::move(entries)); }
    // Gives up every entry; the rows that point at them must go with the
    // list that adopts them.
    EntryStore TakeEntries() && { return std::move(entries_); }
    // Row `index` no longer points at its entry, whose texts are freed.
    void ForgetEntry(size_t index);
    // Takes row `index` out and gives its entry; none for a message row.
    std::optional<DirEntry> TakeRow(size_t index);
    // No rows, no entries.
    void Clear() noexcept;

    RowList rows;
    // Set when the listing was stopped short: the entries it kept.
    std::optional<size_t> stoppedAfter;
    // The order the rows were put in; unset when they keep another (the
    // Aminet index's own).
    std::optional<SortOrder> order;

private:
    EntryStore entries_;
};

// A name beginning with '.', hidden while "Show dot-files" is off.
bool IsDotFileName(std::string_view name);
// The hidden state a new row gets under the current "Show dot-files".
bool HiddenByDotFileRule(const DirEntry& entry);

// The row of an entry, untagged, hidden by the dot-file rule; the entry is
// one a DirList keeps. Its six cells are not stored: DirListCell makes them
// from the entry when the view draws them.
ListRow NewEntryRow(DirEntry* entry);
// The same with the hidden state and the entry's kind already known.
ListRow EntryRow(DirEntry* entry, bool hidden, bool directory);

// Cell `column` of a DirList row: name, size, "(dir)" or "(link)", date,
// owner, group; for an Aminet index entry name, size, archive directory,
// description and two empty cells. A row without an entry (a message row)
// keeps its own cells.
ListCell DirListCell(const ListRow& row, size_t column);

}  // namespace vorlix
