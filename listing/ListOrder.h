#pragma once
// Where the rows of a DirList go: by name or by size with directories
// first, by date, or in no order (each new row at the head).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "listing/DateKey.h"
#include "listing/DirList.h"
#include "listing/SortOrder.h"

namespace vorlix {

// Names compared byte-wise, or with ASCII letters folded to lower case.
int CompareNames(std::string_view a, std::string_view b, bool ignoreCase);

// The index at which the row of `entry` goes in `list` (0: the head). A
// new name or size goes after equal ones; by date ascending after equal
// keys, descending before them.
size_t InsertPosition(const DirList& list, const DirEntry& entry, const SortOrder& order);

// Rows of entries given in arrival order put into the order that inserting
// them one by one at InsertPosition gives, in O(n log n). The rows are made
// afresh: untagged, keeping their hidden state.
void OrderRows(RowList& rows, const SortOrder& order);

// The entry's row inserted at InsertPosition; false (nothing inserted) when
// memory runs out.
bool AddEntry(DirList& list, std::string_view name, OptionalText date, OptionalText owner, OptionalText group,
              uint32_t mode, int64_t size, const SortOrder& order);

// A new list of fresh rows (untagged, hidden by the dot-file rule) in the
// given order. An empty list, or one that cannot be rebuilt for want of
// memory, comes back as it was.
std::unique_ptr<DirList> ResortList(std::unique_ptr<DirList> list, const SortOrder& order);

}  // namespace vorlix
