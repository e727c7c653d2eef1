// The main window title's sizes and the free space of a drawer.
#include <gtest/gtest.h>

#include "ui/MainTitle.h"

namespace vorlix {
namespace {

// The expected strings show sizes up to 999999 bytes in whole kB and larger ones in whole MB, both
// truncated. For example, 999999/1024 gives 976 kB, 1000000/1048576 gives 0 MB, 1023 free bytes
// give 0 kB and 5<<40 bytes give 5242880 MB.
TEST(MainTitle, SizesInKilobytesOrMegabytes) {
    struct Case {
        long files;
        int64_t tagged;
        int64_t free;
        const char* title;
    };
    const Case cases[] = {
        {0, 0, 0, "Vorlix - 0 files selected (0 kB) 0 kB free on disk"},
        {1, 999999, 1023, "Vorlix - 1 files selected (976 kB) 0 kB free on disk"},
        {2, 1000000, 1048576, "Vorlix - 2 files selected (0 MB) 1 MB free on disk"},
        {3, 5LL << 40, 3LL << 20, "Vorlix - 3 files selected (5242880 MB) 3 MB free on disk"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatMainTitle(c.files, c.tagged, c.free), c.title);
}

// The fourth argument appends the stopped-listing note. A count of 0 still adds it, so the
// argument's presence, not its value, decides.
TEST(MainTitle, SaysWhenTheListingWasStopped) {
    EXPECT_EQ(FormatMainTitle(2, 2048, 0, size_t{7}),
              "Vorlix - 2 files selected (2 kB) 0 kB free on disk - "
              "Listing stopped after 7 entries; the rest is not shown.");
    EXPECT_EQ(FormatMainTitle(0, 0, 0, size_t{0}),
              "Vorlix - 0 files selected (0 kB) 0 kB free on disk - "
              "Listing stopped after 0 entries; the rest is not shown.");
}

TEST(MainTitle, FreeSpaceOfAVolume) {
    EXPECT_GT(FreeBytesAt("/tmp"), 0);
    // FreeBytesAt answers 0 for a path that does not exist, and also for an empty one.
    EXPECT_EQ(FreeBytesAt("/no/such/drawer"), 0);
    EXPECT_EQ(FreeBytesAt(""), 0);
}

}  // namespace
}  // namespace vorlix
