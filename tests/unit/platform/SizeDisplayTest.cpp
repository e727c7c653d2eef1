// Sizes in the file list: bytes, then kB, MB and GB of 1024, one decimal
// after the locale's mark, rounded, a count that rounds to 1024 in the
// next unit up.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/SizeDisplay.h"

namespace vorlix {
namespace {

TEST(HumanSize, UnitsRoundingAndTheDecimalMark) {
    struct Case {
        int64_t bytes;
        char mark;
        const char* shown;
    };
    const Case cases[] = {
        {-1, '.', ""},
        {0, '.', "0 B"},
        {1023, '.', "1023 B"},
        {1024, '.', "1.0 kB"},
        {1536, ',', "1,5 kB"},
        {1048524, '.', "1023.9 kB"},
        {1048525, '.', "1.0 MB"},  // 1023.95 kB rounds to 1024.0: the next unit
        {5 * 1048576 + 104858, ',', "5,1 MB"},
        {3000000000, '.', "2.8 GB"},
        {std::numeric_limits<int64_t>::max(), '.', "8589934592.0 GB"},
    };
    for (const Case& c : cases) EXPECT_EQ(HumanSize(c.bytes, c.mark), c.shown) << c.bytes;
}

}  // namespace
}  // namespace vorlix
