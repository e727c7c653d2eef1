/*
 * Sends each line to the parser of the site's type, or to the name parser once the fallback is on;
 * an unknown type stops the listing.
 */
#include "listing/ListParsers.h"

namespace vorlix {

int ListParser::ParseListLine(ListingBuilder& list, std::string_view line, bool& nameOnly) {
    if (nameOnly) return ParseNameLine(list, line);
    switch (osType_) {
        case OS_UNIX: return ParseUnixLine(list, kUnixListTemplate, line, nameOnly);
        case OS_VMS: return ParseVmsLine(list, vmsPending_, line, nameOnly, now_);
        case OS_DOS: return ParseDosLine(list, line, nameOnly, now_);
        default: return LINE_STOP;
    }
}

}  // namespace vorlix
