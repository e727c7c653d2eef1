#include "listing/ListOrder.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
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

// Puts the rows into the order of `sorted`, which holds each row's old
// index, in place: one cycle of moves after the other, each index used up
// as its row arrives. (A second list of 100,000 rows costs more in fresh
// pages than the moves themselves.)
template <class Keyed>
void Permute(toolkit::RowList& rows, std::vector<Keyed>& sorted) {
    constexpr uint32_t kPlaced = UINT32_MAX;
    for (size_t start = 0; start < sorted.size(); ++start) {
        if (sorted[start].index == kPlaced) continue;
        toolkit::ListRow first = std::move(rows[start]);
        size_t to = start;
        for (;;) {
            const size_t from = sorted[to].index;
            sorted[to].index = kPlaced;
            if (from == start) {
                rows[to] = std::move(first);
                break;
            }
            rows[to] = std::move(rows[from]);
            to = from;
        }
    }
}

// Eight bytes of a name from `from` on as one number that compares like
// them; bytes past the end count as 0, which puts a shorter name first.
uint64_t NameBytes(std::string_view name, size_t from) {
    uint64_t bytes = 0;
    for (size_t i = from; i < from + 8; ++i) bytes = bytes << 8 | static_cast<unsigned char>(i < name.size() ? name[i] : '\0');
    return bytes;
}

// A name's first sixteen bytes decide most comparisons without touching the
// rest; the index makes equal names keep their arrival order.
struct NameKey {
    uint64_t head;
    uint64_t next;
    uint32_t offset;  // of the whole name in the names copy
    uint32_t length;
    uint32_t index;
    bool directory;
};

struct DateKeyed {
    int32_t key;
    uint32_t index;
};

}  // namespace

void OrderRows(toolkit::RowList& rows, const SortOrder& order) {
    if (order.mode == SORT_BY_NAME) {
        // Each insertion goes after the equal rows already there: a stable
        // sort on (directories first, name). Sorting small keys rather than
        // rows keeps the moves cheap.
        // The names are copied side by side first, so that comparisons stay
        // in a small piece of memory instead of the entries all over the heap.
        size_t total = 0;
        for (const toolkit::ListRow& row : rows) total += EntryOf(row).name.size();
        std::string names;
        names.reserve(total);
        for (const toolkit::ListRow& row : rows) {
            const std::string& name = EntryOf(row).name;
            if (order.ignoreCase)
                for (const char c : name) names.push_back(LowerAscii(c));
            else
                names.append(name);
        }
        std::vector<NameKey> keys;
        keys.reserve(rows.size());
        size_t at = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const DirEntry& entry = EntryOf(rows[i]);
            const std::string_view name(names.data() + at, entry.name.size());
            keys.push_back({NameBytes(name, 0), NameBytes(name, 8), static_cast<uint32_t>(at),
                            static_cast<uint32_t>(name.size()), static_cast<uint32_t>(i), IsDirectoryMode(entry.mode)});
            at += name.size();
        }
        const auto nameOf = [&names](const NameKey& k) { return std::string_view(names).substr(k.offset, k.length); };
        std::sort(keys.begin(), keys.end(), [&](const NameKey& a, const NameKey& b) {
            if (a.directory != b.directory) return a.directory;
            if (a.head != b.head) return a.head < b.head;
            if (a.next != b.next) return a.next < b.next;
            if (a.length > 16 || b.length > 16) {
                const int c = nameOf(a).compare(nameOf(b));
                if (c != 0) return c < 0;
            } else if (a.length != b.length) {
                return a.length < b.length;  // the shorter ends in NUL bytes
            }
            return a.index < b.index;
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
        for (size_t i = 0; i < rows.size(); ++i) keys.push_back({KeyOf(EntryOf(rows[i]), order.today), static_cast<uint32_t>(i)});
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
