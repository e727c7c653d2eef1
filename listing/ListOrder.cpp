/*
 * Orders the rows of a DirList. InsertPosition walks the rows to place one entry, OrderRows sorts
 * a whole row list at once through OrderKeys, AddEntry keeps an entry and inserts its row, and
 * ResortList rebuilds a list in a new order while its entries keep their addresses.
 */
#include "listing/ListOrder.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/OrderKeys.h"
#include "listing/OutOfMemory.h"
#include "platform/AsciiText.h"

namespace vorlix {

// Bytes are compared unsigned, so bytes above 127 sort after ASCII, and a name that is a prefix of
// the other comes first: "abc" before "abcd".
int CompareNames(std::string_view a, std::string_view b, bool ignoreCase) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        auto x = static_cast<unsigned char>(ignoreCase ? LowerAscii(a[i]) : a[i]);
        auto y = static_cast<unsigned char>(ignoreCase ? LowerAscii(b[i]) : b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

const DirEntry& EntryOf(const ListRow& row) { return *static_cast<const DirEntry*>(row.userData); }

// An entry without a date is keyed as the empty text.
int32_t KeyOf(const DirEntry& entry, StartDay today) { return DateKey(entry.date.value_or(""), today); }

// Whether the row of `entry` goes before `row` when walking by name or by
// size: directories first, then the key one way or the other.
bool GoesBefore(const DirEntry& entry, const DirEntry& row, const SortOrder& order) {
    const bool entryDir = IsDirectoryMode(entry.mode);
    const bool rowDir = IsDirectoryMode(row.mode);
    // Directories come first in both directions, because `reversed` applies only to the key
    // comparison below.
    if (entryDir != rowDir) return entryDir;
    const int c = order.mode == SORT_BY_SIZE ? (row.size > entry.size) - (row.size < entry.size)
                                             : CompareNames(row.name, entry.name, order.ignoreCase);
    // c > 0 means the row's key is greater; so ascending, the entry goes before the first greater
    // row and after equal ones, and reversed it goes before the first smaller row.
    return order.reversed ? c < 0 : c > 0;
}

}  // namespace

size_t InsertPosition(const DirList& list, const DirEntry& entry, const SortOrder& order) {
    const RowList& rows = list.rows;
    if (order.mode == SORT_BY_NAME || order.mode == SORT_BY_SIZE) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (GoesBefore(entry, EntryOf(rows[i]), order)) return i;
        return rows.size();
    }
    if (order.mode == SORT_BY_DATE) {
        const int32_t key = KeyOf(entry, order.today);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int32_t rowKey = KeyOf(EntryOf(rows[i]), order.today);
            // Ascending, the entry goes before the first greater key; newest first, before the
            // first key not greater. Key 5 among rows 9, 7, 5 stops at index 2.
            if (order.newestFirst ? rowKey <= key : rowKey > key) return i;
        }
        return rows.size();
    }
    // Any other mode puts the new row at the head.
    return 0;
}

void OrderRows(RowList& rows, const SortOrder& order) {
    OrderKeys keys(order);
    keys.Reserve(rows.size());
    for (const ListRow& row : rows) keys.Add(static_cast<DirEntry*>(row.userData), row.hidden);
    rows = keys.TakeOrderedRows();
}

bool AddEntry(DirList& list, std::string_view name, OptionalText date, OptionalText owner, OptionalText group,
              uint32_t mode, int64_t size, const SortOrder& order) {
    // An entry kept without its row is only freed with the list.
    return WithinMemory([&] {
        DirEntry& entry = list.Keep(MakeDirEntry(name, date, owner, group, mode, size));
        const size_t at = InsertPosition(list, entry, order);
        list.rows.insert(list.rows.begin() + static_cast<ptrdiff_t>(at), NewEntryRow(&entry));
    });
}

std::unique_ptr<DirList> ResortList(std::unique_ptr<DirList> list, const SortOrder& order) {
    if (list->rows.empty()) {
        list->order = order;
        return list;
    }
    std::unique_ptr<DirList> sorted;
    const bool made = WithinMemory([&] {
        sorted = std::make_unique<DirList>();
        sorted->rows.reserve(list->rows.size());
        // The new rows point at entries that `list` still owns; they move over only after the
        // rebuild succeeds, so a failure returns `list` untouched.
        for (size_t i = 0; i < list->rows.size(); ++i) sorted->rows.push_back(NewEntryRow(list->Entry(i)));
        OrderRows(sorted->rows, order);
    });
    if (!made) return list;
    sorted->AdoptEntries(std::move(*list).TakeEntries());
    sorted->order = order;
    return sorted;
}

}  // namespace vorlix
