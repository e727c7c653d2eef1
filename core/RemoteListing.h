#pragma once
// Listings of the current remote directory, as the session orders them.
#include "listing/ListOrder.h"

namespace vorlix {

// The order a fresh listing is read in: the current sort mode and the
// IgnoreCase setting, dates without a year taken from the start-up date.
SortOrder ListingOrder();

// After a change of directory: the listing of remoteDir from the directory
// cache, or read and stored there, becomes the shown list (when reading
// fails the shown list stays); the list is shown again from its first row.
// False when the listing could not be read.
bool ShowCurrentRemoteDir();

}  // namespace vorlix
