#pragma once
// Messages of the listing code for the error requester, which belongs to
// the windows above; they install the handler.
#include "platform/Catalog.h"

namespace vorlix {

using ListingErrorHandler = void (*)(const char* text);

// Installs the handler; none (the default) drops the messages.
void SetListingErrorHandler(ListingErrorHandler handler);
void ReportListingError(const CatalogEntry& text);

}  // namespace vorlix
