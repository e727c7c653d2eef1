#include "core/RemoteListing.h"

#include <memory>

#include "core/ServicePort.h"
#include "core/SessionState.h"
#include "listing/FileListView.h"
#include "listing/OutOfMemory.h"
#include "listing/fetch/ReadDirectory.h"
#include "settings/Settings.h"
#include "settings/SortMode.h"

namespace vorlix {

SortOrder ListingOrder() {
    // By date is newest first (reversed: oldest first), whether a listing
    // is read in that order or sorted afterwards.
    const SortColumn column = SortColumnOf(sortMode);
    const bool reversed = SortReversedOf(sortMode);
    const int mode = column == SORT_COLUMN_DATE ? SORT_BY_DATE : column == SORT_COLUMN_SIZE ? SORT_BY_SIZE : SORT_BY_NAME;
    return SortOrder{.mode = mode,
                     .newestFirst = column == SORT_COLUMN_DATE && !reversed,
                     .reversed = reversed,
                     .ignoreCase = settings.IgnoreCase,
                     .today = StartDay{.year = startupYear, .month = startupMonth}};
}

void ResortRowsInPlace(DirList& list, const SortOrder& order) {
    // Only the rows move; the entries stay with `list`.
    std::unique_ptr<DirList> sorted;
    if (!WithinMemory([&] { sorted = std::make_unique<DirList>(); })) return;  // left in its old order
    sorted->rows = std::move(list.rows);
    sorted->order = list.order;
    sorted = ResortList(std::move(sorted), order);
    list.rows = std::move(sorted->rows);
    list.order = sorted->order;
}

void KeepToListingOrder(DirList& list) {
    const SortOrder order = ListingOrder();
    if (list.order && *list.order != order) ResortRowsInPlace(list, order);
}

bool ShowCurrentRemoteDir() {
    bool listed = true;
    if (DirList* cached = dirCache.Lookup(ftpConnection.remote.remoteDir)) {
        if (!sessionState.aminetMode) KeepToListingOrder(*cached);
        fileList = cached;
    } else if (std::unique_ptr<DirList> list = ReadDirectory(ftpConnection, ListingOrder(), settings.MaxListingEntries)) {
        // Storing may free the shown list when the cache is full.
        DetachDirList();
        DirList* shown = list.get();
        dirCache.Store(std::move(list), ftpConnection.remote.remoteDir);
        fileList = shown;
    } else {
        listed = false;
    }
    ShowDirList(true);
    return listed;
}

}  // namespace vorlix
