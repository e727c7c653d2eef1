/*
 * Turns the builder's answer into a parser answer: an added entry continues the listing, while a
 * failed add reports the error and stops it.
 */
#include "listing/ListLineEnd.h"

#include "listing/ListingError.h"
#include "platform/CatalogTexts.h"

namespace vorlix {

int AddParsedEntry(ListingBuilder& list, std::string_view name, OptionalText date, OptionalText owner,
                   OptionalText group, uint32_t mode, int64_t size) {
    if (list.Add(name, date, owner, group, mode, size)) return LINE_NEXT;
    ReportListingError(MSG_ERROR_BUILDING_FILELIST);
    return LINE_STOP;
}

}  // namespace vorlix
