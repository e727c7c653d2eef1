// DOS listings.
#include "ListingFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The last argument is false; the name-only fuzzer passes true.
    vorlix::fuzz::FuzzListing(vorlix::OS_DOS, false, data, size);
    return 0;
}
