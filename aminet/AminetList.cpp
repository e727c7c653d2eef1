/*
 * Builds the rows of an index as its lines arrive: each line becomes an entry the list keeps and a
 * row pointing at it, inserted where the current order puts it. The row without an entry is the
 * message row.
 */
#include "aminet/AminetList.h"

#include <algorithm>

#include "aminet/AdtLine.h"
#include "aminet/AminetOrder.h"
#include "listing/OutOfMemory.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"

namespace vorlix {

namespace {

constexpr size_t kColumns = 6;

bool AnyRowVisible(const DirList& list) {
    return std::any_of(list.rows.begin(), list.rows.end(), [](const ListRow& row) { return !row.hidden; });
}

}  // namespace

int AddAdtEntry(DirList& list, std::string_view line, AdtReading& reading) {
    // An entry kept without its row is only freed with the list.
    const bool added = WithinMemory([&] {
        const AdtLine adt = ParseAdtLine(line);
        DirEntry& entry = list.Keep(MakeDirEntry(adt.name, std::nullopt, adt.directory, adt.description, MODE_FILE, adt.size));
        // Only a stamp strictly newer than the last visit counts as new; an equal stamp is old.
        entry.adtFlags = ADT_INDEX_ENTRY | (adt.stamp > reading.lastVisit ? ADT_NEW : 0);
        entry.adtTime = adt.stamp;
        entry.readmeCut = adt.readmeCut;
        entry.readmeSize = adt.readmeSize;

        ListRow row;
        row.userData = &entry;
        // Old entries hide unless the whole index is shown; a matching hide pattern hides even new
        // ones and marks them, so showing only new entries keeps them hidden.
        row.hidden = (entry.adtFlags & ADT_NEW) == 0 && !reading.showAll;
        if (reading.hide != nullptr && reading.hide->Matches(adt.directory)) {
            row.hidden = true;
            entry.adtFlags |= ADT_HIDDEN_BY_PATTERN;
        }
        const size_t at = AdtInsertPosition(list, entry, reading.sortMode);
        list.rows.insert(list.rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
        // Raised only once the row is in, so a line lost to memory does not move LastAminetDate.
        reading.newest = std::max(reading.newest, adt.stamp);
    });
    return added ? 0 : 1;
}

ListRow NewMessageRow() {
    ListRow row;
    row.cells.resize(kColumns);
    row.cells[0].text = GetString(MSG_NO_NEW_FILES);
    row.readOnly = true;
    return row;
}

bool IsMessageRow(const ListRow& row) { return row.userData == nullptr; }

void AppendMessageRowIfNoneVisible(DirList& list) {
    if (!AnyRowVisible(list)) list.rows.push_back(NewMessageRow());
}

}  // namespace vorlix
