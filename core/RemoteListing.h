#pragma once
// Listings of the current remote directory, as the session orders them.
#include "listing/ListOrder.h"

namespace vorlix {

// The order a fresh listing is read in: the current sort mode and the
// IgnoreCase setting, dates without a year taken from the start-up date.
SortOrder ListingOrder();

// Puts the rows of `list` in `order` as fresh, untagged rows. The list
// itself stays where it is, so the cache (or whoever owns it) keeps it.
void ResortRowsInPlace(DirList& list, const SortOrder& order);

// A cached listing put in order under another sort mode is put into the
// current one (and comes back untagged); one already in it is left as it
// is, tags and all, and so is one in an order of its own (the Aminet index).
void KeepToListingOrder(DirList& list);

// After a change of directory: the listing of remoteDir from the directory
// cache, or read and stored there, becomes the shown list (when reading
// fails the shown list stays); the list is shown again from its first row,
// in the current listing order.
// False when the listing could not be read.
bool ShowCurrentRemoteDir();

}  // namespace vorlix
