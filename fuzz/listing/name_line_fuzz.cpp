// Name-only (NLST) listings, entered through the fallback of a UNIX listing.
#include "ListingFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vorlix::fuzz::FuzzListing(vorlix::OS_UNIX, true, data, size);
    return 0;
}
