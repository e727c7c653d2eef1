// Byte totals stop at the int64 limits. The tests run under UBSan, which
// halts on a signed overflow, so a wrapping sum fails here either way.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/SaturatingSum.h"

namespace vorlix {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(SaturatingAdd, SumsNearTheLimits) {
    struct Case {
        int64_t a, b, sum;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1, 2, 3},
        {kMax - 1, 1, kMax},              // reaches the limit exactly
        {kMax, 0, kMax},
        {kMax, 1, kMax},                  // one past
        {kMax, kMax, kMax},
        {kMax / 2 + 1, kMax / 2 + 1, kMax},
        {kMax / 2, kMax / 2, kMax - 1},   // just below: no saturation
        {kMax, -1, kMax - 1},
        {kMax, kMin, -1},
        {kMin + 1, -1, kMin},
        {kMin, -1, kMin},                 // negative totals stop too
        {kMin, kMin, kMin},
        {-5, 3, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SaturatingAdd(c.b, c.a), c.sum) << c.b << " + " << c.a;
    }
}

TEST(SaturatingAdd, ARunningTotalStaysAtTheLimit) {
    int64_t total = 0;
    for (int i = 0; i < 5; ++i) total = SaturatingAdd(total, kMax / 3);
    EXPECT_EQ(total, kMax);
    EXPECT_EQ(SaturatingAdd(total, 1), kMax);
}

}  // namespace
}  // namespace vorlix
