// VMS listings, long names on their own line included.
#include "ListingFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vorlix::fuzz::FuzzListing(vorlix::OS_VMS, false, data, size);
    return 0;
}
