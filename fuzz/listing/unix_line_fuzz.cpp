// UNIX "ls -l" listings.
#include "ListingFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vorlix::fuzz::FuzzListing(vorlix::OS_UNIX, false, data, size);
    return 0;
}
