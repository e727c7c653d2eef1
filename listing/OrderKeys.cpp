#include "listing/OrderKeys.h"

#include <algorithm>
#include <string_view>

#include "listing/DirList.h"
#include "platform/AsciiText.h"

namespace vorlix {

namespace {

// Eight bytes of a name from `from` on as one number that compares like
// them; bytes past the end count as 0, which puts a shorter name first.
uint64_t NameBytes(std::string_view name, size_t from) {
    uint64_t bytes = 0;
    for (size_t i = from; i < from + 8; ++i)
        bytes = bytes << 8 | static_cast<unsigned char>(i < name.size() ? name[i] : '\0');
    return bytes;
}

}  // namespace

void OrderKeys::Reserve(size_t rows) { keys_.reserve(rows); }

void OrderKeys::Add(DirEntry* entry, bool hidden) {
    Key key;
    key.entry = entry;
    key.index = static_cast<uint32_t>(keys_.size());
    key.directory = IsDirectoryMode(entry->mode);
    key.hidden = hidden;
    if (order_.mode == SORT_BY_NAME) {
        key.offset = static_cast<uint32_t>(names_.size());
        key.length = static_cast<uint32_t>(entry->name.size());
        if (order_.ignoreCase)
            for (const char c : entry->name) names_.push_back(LowerAscii(c));
        else
            names_.append(entry->name);
        const std::string_view name(names_.data() + key.offset, key.length);
        key.head = NameBytes(name, 0);
        key.next = NameBytes(name, 8);
    } else if (order_.mode == SORT_BY_DATE) {
        key.date = DateKey(entry->date.value_or(""), order_.today);
    } else if (order_.mode == SORT_BY_SIZE) {
        key.size = entry->size;
    }
    keys_.push_back(key);
}

int OrderKeys::CompareKeyNames(const Key& a, const Key& b) const {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    if (a.next != b.next) return a.next < b.next ? -1 : 1;
    if (a.length > 16 || b.length > 16) {
        const std::string_view names(names_);
        const int c = names.substr(a.offset, a.length).compare(names.substr(b.offset, b.length));
        if (c != 0) return c < 0 ? -1 : 1;
    } else if (a.length != b.length) {
        return a.length < b.length ? -1 : 1;  // the shorter one ends in NUL bytes
    }
    return 0;
}

// Directories first, then names byte-wise (folded when asked) or sizes,
// either way round; equal keys in arrival order.
bool OrderKeys::NameBefore(const Key& a, const Key& b) const {
    if (a.directory != b.directory) return a.directory;
    const int c = order_.mode == SORT_BY_SIZE ? (a.size > b.size) - (a.size < b.size) : CompareKeyNames(a, b);
    if (c != 0) return order_.reversed ? c > 0 : c < 0;
    return a.index < b.index;
}

RowList OrderKeys::TakeOrderedRows() {
    if (order_.mode == SORT_BY_NAME || order_.mode == SORT_BY_SIZE) {
        std::sort(keys_.begin(), keys_.end(), [this](const Key& a, const Key& b) { return NameBefore(a, b); });
    } else if (order_.mode == SORT_BY_DATE) {
        // Newest first goes before the equal keys that came earlier.
        std::sort(keys_.begin(), keys_.end(), [newest = order_.newestFirst](const Key& a, const Key& b) {
            if (a.date != b.date) return newest ? a.date > b.date : a.date < b.date;
            return newest ? a.index > b.index : a.index < b.index;
        });
    } else {
        // Unsorted: each new row went to the head.
        std::reverse(keys_.begin(), keys_.end());
    }
    RowList rows;
    rows.reserve(keys_.size());
    for (const Key& key : keys_) rows.push_back(EntryRow(key.entry, key.hidden, key.directory));
    keys_.clear();
    names_.clear();
    return rows;
}

}  // namespace vorlix
