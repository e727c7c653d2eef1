#pragma once
// The rows of an Aminet index: one per index line, placed by the current
// order as they arrive, hidden when old (unless the whole index is shown)
// or in an archive directory the user hides; and the message row shown
// when nothing is left to see.
#include <cstdint>
#include <string_view>

#include "listing/DirList.h"
#include "platform/AmigaPattern.h"

namespace vorlix {

// What the rows of one index read are judged by.
struct AdtReading {
    uint32_t lastVisit = 0;              // LastAminetDate: newer stamps are new
    bool showAll = false;                // ShowAllADTFiles
    const AmigaPattern* hide = nullptr;  // the hide pattern, none when unset
    int sortMode = 0;                    // 0 by name, any other by date
    uint32_t newest = 0;                 // the newest stamp seen, raised by each line
};

// Adds the entry of index line `line` to `list`. 0, or 1 when memory ran out
// (nothing added).
int AddAdtEntry(DirList& list, std::string_view line, AdtReading& reading);

// The read-only row without an entry that says nothing new has come.
ListRow NewMessageRow();
bool IsMessageRow(const ListRow& row);
// Appends the message row when no row of `list` is visible.
void AppendMessageRowIfNoneVisible(DirList& list);

}  // namespace vorlix
