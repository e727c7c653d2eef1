// Permission strings: -1 exactly when the name-only fallback is asked for.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "listing/ModeString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bool nameOnly = false;
    const int32_t mode = vorlix::ParseModeString({reinterpret_cast<const char*>(data), size}, nameOnly);
    if ((mode == -1) != nameOnly || mode < -1 || mode > 0xFFFF) __builtin_trap();
    return 0;
}
