// Sizes in units people read: the unit steps at 1024, one decimal below ten
// units, never rounded up into a size the file does not have.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/HumanSize.h"

namespace vorlix {
namespace {

TEST(HumanSize, StepsThroughTheUnits) {
    struct Case {
        int64_t bytes;
        const char* shown;
    };
    constexpr int64_t kKiB = 1024;
    const Case cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {kKiB, "1.0 kB"},
        {kKiB + kKiB / 2, "1.5 kB"},
        {10 * kKiB - 1, "9.9 kB"},  // truncated, not rounded up to "10 kB"
        {10 * kKiB, "10 kB"},
        {kKiB * kKiB - 1, "1023 kB"},
        {kKiB * kKiB, "1.0 MB"},
        {2000000, "1.9 MB"},
        {5 * kKiB * kKiB * kKiB, "5.0 GB"},
        {std::numeric_limits<int64_t>::max(), "7.9 EB"},
        {-5, "0 B"},  // an unknown size is shown as nothing yet
    };
    for (const Case& c : cases) EXPECT_EQ(HumanSize(c.bytes, "."), c.shown) << c.bytes;
}

TEST(HumanSize, UsesTheDecimalMarkItIsGiven) {
    EXPECT_EQ(HumanSize(1536, ","), "1,5 kB");
    EXPECT_EQ(HumanSize(20 * 1024, ","), "20 kB");
}

}  // namespace
}  // namespace vorlix
