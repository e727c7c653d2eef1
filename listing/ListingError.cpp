/*
 * Passes the catalog text of each reported message to the installed handler, if there is one.
 */
#include "listing/ListingError.h"

namespace vorlix {

namespace {
ListingErrorHandler handler = nullptr;
}

void SetListingErrorHandler(ListingErrorHandler newHandler) { handler = newHandler; }

void ReportListingError(const CatalogEntry& text) {
    if (handler) handler(GetString(text));
}

}  // namespace vorlix
