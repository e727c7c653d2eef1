#pragma once
// Sums of byte counts. Sizes come from server listings, which may announce
// anything up to INT64_MAX; a total stops at the int64 limits instead of
// wrapping.
#include <cstdint>
#include <limits>

namespace vorlix {

constexpr int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace vorlix
