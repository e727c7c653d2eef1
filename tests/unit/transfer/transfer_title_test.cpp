// The transfer window's title: tagged files left from a row on, and their
// size in kB or MB.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "transfer/TransferTitle.h"

namespace vorlix {
namespace {

// The rows' user data stands for an entry size in these tests.
int64_t SizeInUserData(const ListRow& row) {
    return row.userData ? *static_cast<const int64_t*>(row.userData) : -1;
}

ListRow Row(int64_t* size, bool tagged) {
    ListRow row;
    row.tagged = tagged;
    row.userData = size;
    return row;
}

TEST(TransferTitle, ThreeFilesOf600000BytesShowOneMegabyte) {
    int64_t size = 600000;
    const RowList rows{Row(&size, true), Row(&size, true), Row(&size, true)};
    const FilesLeft left = CountFilesLeft(rows, 0, SizeInUserData);
    EXPECT_EQ(left.count, 3);
    EXPECT_EQ(left.bytes, 1800000);
    EXPECT_EQ(FormatTransferTitle(left), "Vorlix - 3 file(s) left (1 MB)");
}

TEST(TransferTitle, ThreeFilesOf300000BytesShowKilobytes) {
    EXPECT_EQ(FormatTransferTitle({3, 900000}), "Vorlix - 3 file(s) left (878 kB)");
    EXPECT_EQ(FormatTransferTitle({1, 999999}), "Vorlix - 1 file(s) left (976 kB)");
    EXPECT_EQ(FormatTransferTitle({1, 1000000}), "Vorlix - 1 file(s) left (0 MB)");
}

TEST(TransferTitle, NoRowShowsZero) { EXPECT_EQ(FormatTransferTitle({}), "Vorlix - 0 file(s) left (0 kB)"); }

TEST(TransferTitle, CountsTaggedRowsFromTheGivenRowWithTheirPositiveSizes) {
    int64_t big = 3 * (int64_t{1} << 30);
    int64_t small = 2048;
    int64_t unknown = -1;
    const RowList rows{
        Row(&big, true),      // before the row the batch is at
        Row(&small, false),   // not tagged
        Row(&big, true),
        Row(&unknown, true),  // counts as a file, adds nothing
        Row(nullptr, true),
        Row(&big, true),
    };
    const FilesLeft left = CountFilesLeft(rows, 1, SizeInUserData);
    EXPECT_EQ(left.count, 4);
    EXPECT_EQ(left.bytes, 2 * big);  // beyond 32 bits
    EXPECT_EQ(FormatTransferTitle(left), "Vorlix - 4 file(s) left (6144 MB)");
    EXPECT_EQ(CountFilesLeft(rows, rows.size(), SizeInUserData).count, 0);
}

TEST(TransferTitle, HugeAnnouncedSizesStopAtTheLargestTotal) {
    // A listing may announce any size; two halves of INT64_MAX plus one
    // would wrap negative.
    int64_t half = std::numeric_limits<int64_t>::max() / 2 + 1;
    int64_t more = 4096;
    const RowList rows{Row(&half, true), Row(&half, true), Row(&more, true)};
    const FilesLeft left = CountFilesLeft(rows, 0, SizeInUserData);
    EXPECT_EQ(left.count, 3);
    EXPECT_EQ(left.bytes, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(FormatTransferTitle(left), "Vorlix - 3 file(s) left (8796093022207 MB)");
}

}  // namespace
}  // namespace vorlix
