#pragma once
// The two orders of an Aminet index: by archive directory and name, or
// newest upload first.
#include <cstddef>

#include "listing/DirList.h"

namespace vorlix {

// Where the row of `entry` goes in `list` while an index is read, whose rows
// all came in this way. `sortMode` 0 (by name): before the first row whose
// archive directory is greater (byte-wise), or equal with a name greater
// or equal without regard to case. Any other mode (by date): before the
// first row with an older stamp, so after those of the same stamp.
size_t AdtInsertPosition(const DirList& list, const DirEntry& entry, int sortMode);

// Puts the entry rows of `list` in order, their tags and hidden states with
// them: `byDate` newest first; otherwise by archive directory, then name,
// both without regard to case. Equal keys come in no defined order. A row
// without an entry (the message row) stays last.
void SortAminetList(DirList& list, bool byDate);

}  // namespace vorlix
