#pragma once
// What every parser does with a finished entry or a line it cannot read.
#include <cstdint>
#include <string_view>

#include "listing/ListParsers.h"

namespace vorlix {

// The name-only fallback: the reader fetches the directory again as names.
inline int FallBack(bool& nameOnly) {
    nameOnly = true;
    return LINE_STOP;
}

// Adds the entry; when memory runs out, says so and ends the listing.
int AddParsedEntry(ListingBuilder& list, std::string_view name, OptionalText date, OptionalText owner,
                   OptionalText group, uint32_t mode, int64_t size);

}  // namespace vorlix
