#include "listing/LineScan.h"
#include "listing/ListLineEnd.h"

namespace vorlix {

int ParseNameLine(ListingBuilder& list, std::string_view line) {
    LineScan scan(line);
    scan.SkipSpace();
    const std::string_view name = scan.TakeNonSpace();
    // A line of blanks names nothing.
    if (name.empty()) return LINE_NEXT;
    // NLST does not say what a name is; a trailing '/' is the one hint.
    const uint32_t mode = name.back() == '/' ? MODE_DIRECTORY : MODE_LINK;
    return AddParsedEntry(list, name, "unknown", "unknown", "unknown", mode, -1);
}

}  // namespace vorlix
