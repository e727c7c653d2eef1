// Rate, time left and gauge level of the transfer window, from the byte
// counts the engine reports once a second.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CaseName.h"
#include "transfer/TransferStats.h"

namespace vorlix {
namespace {

constexpr int64_t kGiB = int64_t{1} << 30;

struct StatsCase {
    std::string name;
    int64_t done, restart, total, elapsed;
    int64_t rate;
    std::string timeLeft;
    int64_t level;
};

class TransferStatsTest : public ::testing::TestWithParam<StatsCase> {};

TEST_P(TransferStatsTest, ShowsRateTimeLeftAndLevel) {
    const StatsCase& c = GetParam();
    const TransferStats stats = ComputeTransferStats(c.done, c.restart, c.total, c.elapsed);
    EXPECT_EQ(stats.rate, c.rate);
    EXPECT_EQ(FormatTimeLeft(stats.secondsLeft), c.timeLeft);
    EXPECT_EQ(stats.gaugeLevel, c.level);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransferStatsTest,
    ::testing::Values(
        StatsCase{"HalfwayAfterTenSeconds", 500000, 0, 1000000, 10, 50000, "00:00:10", 50},
        // Within the first second there is no rate yet, so nothing to count down.
        StatsCase{"ZeroElapsed", 4096, 0, 100000, 0, 0, "00:00:00", 4},
        // Bytes before the resume point do not count toward the rate.
        StatsCase{"ResumedDownload", 1500000, 1000000, 2000000, 10, 50000, "00:00:10", 75},
        StatsCase{"ResumedNothingNewYet", 1000000, 1000000, 2000000, 3, 0, "00:00:00", 50},
        // Up to 10240 bytes the level is exact, above in hundredths of the total.
        StatsCase{"SmallFileExactLevel", 5120, 0, 10240, 1, 5120, "00:00:01", 50},
        StatsCase{"LargeFileLevelInHundredths", 10000, 0, 20000, 1, 10000, "00:00:01", 50},
        StatsCase{"HundredthsRoundDown", 10099, 0, 10299, 1, 10099, "00:00:00", 99},
        StatsCase{"UnknownTotal", 70000, 0, -1, 7, 10000, "00:00:00", 0},
        StatsCase{"ZeroTotal", 70000, 0, 0, 7, 10000, "00:00:00", 0},
        StatsCase{"MoreThanAnnounced", 30000, 0, 20000, 1, 30000, "00:00:00", 100},
        StatsCase{"Finished", 20000, 0, 20000, 2, 10000, "00:00:00", 100},
        StatsCase{"HoursMinutesSeconds", 1000, 0, 1000 + 3723 * 100, 10, 100, "01:02:03", 0},
        StatsCase{"HoursPastTwoDigits", 1, 0, 1 + 360000, 1, 1, "100:00:00", 0},
        // Counts above 4 GiB neither wrap nor overflow done × 100.
        StatsCase{"FiveGiBHalfway", 5 * kGiB / 2, 0, 5 * kGiB, 100, 5 * kGiB / 200, "00:01:40", 50},
        StatsCase{"ResumedPastFourGiB", 4 * kGiB + 1000000, 4 * kGiB, 6 * kGiB, 10, 100000,
                  "05:57:44", 66},
        StatsCase{"NearInt64Max", INT64_MAX - 100, 0, INT64_MAX, 1, INT64_MAX - 100, "00:00:00", 99}),
    test::CaseName{});

TEST(TransferStatsText, GaugeTextShowsThePercentageAndBothCountsInHumanUnits) {
    EXPECT_EQ(FormatGaugeText(0, 0), "0 B");
    EXPECT_EQ(FormatGaugeText(5 * kGiB, 6 * kGiB), "83% (5.0 GB of 6.0 GB)");
    EXPECT_EQ(FormatGaugeText(3000, -1), "2.9 kB") << "an unknown total shows what came";
    EXPECT_EQ(FormatGaugeText(30000, 20000), "100% (29.3 kB of 19.5 kB)") << "more than announced";
    EXPECT_EQ(FormatRate(0), "0 B/s");
    EXPECT_EQ(FormatRate(1536 * 1024), "1.5 MB/s");
}

}  // namespace
}  // namespace vorlix
