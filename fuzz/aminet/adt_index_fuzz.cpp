// Aminet index text as a server might send it, line by line into a list.
// The first byte picks the order, whether old entries show and whether a
// hide pattern applies; the rows must come out in the order asked for and
// every entry must carry the index flag.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "aminet/AdtLine.h"
#include "aminet/AminetIndex.h"
#include "aminet/AminetOrder.h"
#include "listing/ListOrder.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vorlix;
    if (size < 1) return 0;
    const std::optional<AmigaPattern> pattern = AmigaPattern::Compile("#?/m#?", true);
    AdtReading reading{.lastVisit = 1'700'000'000,
                       .showAll = (data[0] & 2) != 0,
                       .hide = (data[0] & 4) != 0 ? &*pattern : nullptr,
                       .sortMode = data[0] & 1,
                       .newest = 1'700'000'000};
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    DirList list;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        Check(ReadAdtIndexLine(list, text.substr(0, end), reading) == 0);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    for (size_t i = 0; i < list.rows.size(); ++i) {
        const DirEntry& entry = *list.Entry(i);
        Check(IsAminetEntry(entry.adtFlags));
        Check(entry.name.size() <= kAdtFieldMax && entry.group.view().size() <= kAdtFieldMax);
        Check(entry.adtTime <= reading.newest);
        if (i == 0) continue;
        const DirEntry& before = *list.Entry(i - 1);
        if (reading.sortMode == SORT_BY_NAME) {
            const int directory = before.owner.view().compare(entry.owner.view());
            Check(directory < 0 || (directory == 0 && CompareNames(before.name, entry.name, true) <= 0));
        } else {
            Check(before.adtTime >= entry.adtTime);
        }
    }
    SortAminetList(list, (data[0] & 8) != 0);
    return 0;
}
