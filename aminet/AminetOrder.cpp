#include "aminet/AminetOrder.h"

#include <algorithm>
#include <string_view>

#include "listing/ListOrder.h"

namespace vorlix {

namespace {

std::string_view Directory(const DirEntry& entry) { return entry.owner.view(); }

const DirEntry* RowEntry(const ListRow& row) { return static_cast<const DirEntry*>(row.userData); }

// By name: the row sorts before `entry` when inserting it.
bool GoesBeforeByName(const DirEntry& row, const DirEntry& entry) {
    const int directory = Directory(row).compare(Directory(entry));
    if (directory != 0) return directory < 0;
    return CompareNames(row.name, entry.name, true) < 0;
}

}  // namespace

size_t AdtInsertPosition(const DirList& list, const DirEntry& entry, int sortMode) {
    // Rows put in by this rule stay ordered by it, so the place is found by
    // halving; the message row, if any, is last and stays after.
    const auto stays = [&](const ListRow& row) {
        const DirEntry* existing = RowEntry(row);
        if (existing == nullptr) return false;
        if (sortMode == SORT_BY_NAME) return GoesBeforeByName(*existing, entry);
        return existing->adtTime >= entry.adtTime;
    };
    return static_cast<size_t>(std::partition_point(list.rows.begin(), list.rows.end(), stays) - list.rows.begin());
}

void SortAminetList(DirList& list, bool byDate) {
    if (list.rows.size() <= 1) return;
    const auto end = std::stable_partition(list.rows.begin(), list.rows.end(),
                                           [](const ListRow& row) { return RowEntry(row) != nullptr; });
    if (byDate) {
        std::sort(list.rows.begin(), end, [](const ListRow& a, const ListRow& b) {
            return RowEntry(a)->adtTime > RowEntry(b)->adtTime;
        });
        return;
    }
    std::sort(list.rows.begin(), end, [](const ListRow& a, const ListRow& b) {
        const DirEntry& x = *RowEntry(a);
        const DirEntry& y = *RowEntry(b);
        const int directory = CompareNames(Directory(x), Directory(y), true);
        if (directory != 0) return directory < 0;
        return CompareNames(x.name, y.name, true) < 0;
    });
}

}  // namespace vorlix
