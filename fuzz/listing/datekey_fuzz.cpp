// Date texts of listing entries (the server's month, day and time or year).
// The first two bytes give the start day.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "listing/DateKey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const vorlix::StartDay today{static_cast<int8_t>(data[0]) + 100, data[1] % 12};
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    if (vorlix::DateKey(text, today) != vorlix::DateKey(text, today)) __builtin_trap();
    return 0;
}
