#pragma once
// Listing data as a server might send it, line by line through the reader's
// line handling and the parser of one server family. The first byte picks
// the sort order; the listing's rows must come out in that order.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "listing/ListingLines.h"

namespace vorlix::fuzz {

inline void Check(bool condition) {
    if (!condition) __builtin_trap();
}

inline void FuzzListing(int osType, bool startNameOnly, const uint8_t* data, size_t size) {
    if (size < 1) return;
    SortOrder order;
    order.mode = data[0] & 3;  // name, date, unsorted, size
    order.newestFirst = (data[0] & 4) != 0;
    order.ignoreCase = (data[0] & 8) != 0;
    order.reversed = (data[0] & 16) != 0;
    order.today = {data[0] >> 4, data[0] % 12};
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    // A small entry limit for some inputs, so that stopping at it is tried too.
    const size_t maxEntries = (data[0] & 0x30) == 0x30 ? 1 + size % 16 : std::numeric_limits<size_t>::max();
    ListingLines lines(osType, order, 1'780'000'000, maxEntries);
    // Start as after the fallback: every line is a name.
    if (startNameOnly) lines.Feed("-");
    Check(!startNameOnly || osType != OS_UNIX || lines.NameOnly());
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const bool wasNameOnly = lines.NameOnly();
        const ListingStep step = lines.Feed(line);
        Check(step != ListingStep::Refetch || !wasNameOnly);  // at most one fallback
        if (step == ListingStep::End || step == ListingStep::Full) break;
    }
    const auto list = lines.Finish();
    Check(list->rows.size() <= maxEntries);
    for (size_t i = 1; i < list->rows.size(); ++i) {
        if (order.mode != SORT_BY_NAME) break;
        const DirEntry& a = *list->Entry(i - 1);
        const DirEntry& b = *list->Entry(i);
        const bool aDir = IsDirectoryMode(a.mode), bDir = IsDirectoryMode(b.mode);
        // Directories first either way; the names then run up, or down when reversed.
        const int c = CompareNames(a.name, b.name, order.ignoreCase);
        Check(aDir > bDir || (aDir == bDir && (order.reversed ? c >= 0 : c <= 0)));
    }
}

}  // namespace vorlix::fuzz
