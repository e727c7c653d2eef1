#include "listing/ListOrder.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/AsciiText.h"

namespace vorlix {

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

const DirEntry& EntryOf(const toolkit::ListRow& row) { return *static_cast<const DirEntry*>(row.userData); }

int32_t KeyOf(const DirEntry& entry, StartDay today) { return DateKey(entry.date.value_or(""), today); }

// Whether the row of `entry` goes before `row` when walking by name.
bool GoesBeforeByName(const DirEntry& entry, const DirEntry& row, bool ignoreCase) {
    const bool entryDir = IsDirectoryMode(entry.mode);
    const bool rowDir = IsDirectoryMode(row.mode);
    if (entryDir != rowDir) return entryDir;
    return CompareNames(row.name, entry.name, ignoreCase) > 0;
}

}  // namespace

size_t InsertPosition(const DirList& list, const DirEntry& entry, const SortOrder& order) {
    const toolkit::RowList& rows = list.rows;
    if (order.mode == SORT_BY_NAME) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (GoesBeforeByName(entry, EntryOf(rows[i]), order.ignoreCase)) return i;
        return rows.size();
    }
    if (order.mode == SORT_BY_DATE) {
        const int32_t key = KeyOf(entry, order.today);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int32_t rowKey = KeyOf(EntryOf(rows[i]), order.today);
            if (order.newestFirst ? rowKey <= key : rowKey > key) return i;
        }
        return rows.size();
    }
    return 0;
}

namespace {

// Puts the rows into the order of `sorted`, which holds each row's old index.
template <class Keyed>
void Permute(toolkit::RowList& rows, const std::vector<Keyed>& sorted) {
    toolkit::RowList ordered;
    ordered.reserve(rows.size());
    for (const Keyed& k : sorted) ordered.push_back(std::move(rows[k.index]));
    rows = std::move(ordered);
}

struct NameKey {
    const DirEntry* entry;
    size_t index;
};

struct DateKeyed {
    int32_t key;
    size_t index;
};

}  // namespace

void OrderRows(toolkit::RowList& rows, const SortOrder& order) {
    if (order.mode == SORT_BY_NAME) {
        // Each insertion goes after the equal rows already there: a stable
        // sort on (directories first, name). Sorting small keys rather than
        // rows keeps the moves cheap.
        std::vector<NameKey> keys;
        keys.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) keys.push_back({&EntryOf(rows[i]), i});
        std::stable_sort(keys.begin(), keys.end(), [&](const NameKey& a, const NameKey& b) {
            return GoesBeforeByName(*a.entry, *b.entry, order.ignoreCase);
        });
        Permute(rows, keys);
        return;
    }
    if (order.mode == SORT_BY_DATE) {
        // Keys once per row, not once per comparison. Newest first puts a
        // row before the equal ones that came earlier: the stable order of
        // the reversed arrival.
        std::vector<DateKeyed> keys;
        keys.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) keys.push_back({KeyOf(EntryOf(rows[i]), order.today), i});
        if (order.newestFirst) {
            std::reverse(keys.begin(), keys.end());
            std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.key > b.key; });
        } else {
            std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
        }
        Permute(rows, keys);
        return;
    }
    std::reverse(rows.begin(), rows.end());
}

bool AddEntry(DirList& list, std::string_view name, OptionalText date, OptionalText owner, OptionalText group,
              uint32_t mode, int64_t size, const SortOrder& order) {
    std::unique_ptr<DirEntry> entry = NewDirEntry(name, date, owner, group, mode, size);
    if (!entry) return false;
    try {
        const size_t at = InsertPosition(list, *entry, order);
        list.rows.insert(list.rows.begin() + static_cast<ptrdiff_t>(at), NewEntryRow(entry.get()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    entry.release();  // the row owns it now
    return true;
}

std::unique_ptr<DirList> ResortList(std::unique_ptr<DirList> list, const SortOrder& order) {
    if (list->rows.empty()) return list;
    std::unique_ptr<DirList> sorted;
    try {
        sorted = std::make_unique<DirList>();
        sorted->rows.reserve(list->rows.size());
        for (size_t i = 0; i < list->rows.size(); ++i) sorted->rows.push_back(NewEntryRow(list->Entry(i)));
        OrderRows(sorted->rows, order);
    } catch (const std::bad_alloc&) {
        if (sorted) sorted->ReleaseEntries();  // they still belong to the old rows
        return list;
    }
    list->ReleaseEntries();
    return sorted;
}

}  // namespace vorlix
