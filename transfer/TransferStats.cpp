#include "transfer/TransferStats.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/SizeDisplay.h"

namespace vorlix {

namespace {

// A small file exactly, a large one in hundredths of the total so that
// done × 100 cannot overflow. More data than announced fills the gauge.
int64_t GaugeLevel(int64_t done, int64_t total) {
    if (total <= 0 || done <= 0) return 0;
    const auto d = static_cast<uint64_t>(done);
    const auto t = static_cast<uint64_t>(total);
    return static_cast<int64_t>(std::min<uint64_t>(t <= 10240 ? d * 100 / t : d / (t / 100), 100));
}

}  // namespace

TransferStats ComputeTransferStats(int64_t done, int64_t restart, int64_t total, int64_t elapsed) {
    TransferStats stats;
    if (elapsed > 0 && done > restart) stats.rate = (done - restart) / elapsed;
    // An unknown total, or more data than announced, leaves nothing to count down.
    if (stats.rate > 0 && total > done) stats.secondsLeft = (total - done) / stats.rate;
    stats.gaugeLevel = GaugeLevel(done, total);
    return stats;
}

std::string FormatTimeLeft(int64_t seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2" PRId64 ":%.2" PRId64 ":%.2" PRId64, seconds / 3600,
                  seconds % 3600 / 60, seconds % 60);
    return text;
}

std::string FormatGaugeText(int64_t done, int64_t total) {
    const std::string doneText = HumanSize(done, LocaleDecimalMark());
    if (total <= 0) return doneText;
    const std::string totalText = HumanSize(total, LocaleDecimalMark());
    return FormatText(GetString(MSG_GAUGE_PROGRESS), static_cast<long>(GaugeLevel(done, total)), doneText.c_str(),
                      totalText.c_str());
}

std::string FormatRate(int64_t bytesPerSecond) {
    return FormatText(GetString(MSG_RATE_PER_SECOND), HumanSize(bytesPerSecond, LocaleDecimalMark()).c_str());
}

}  // namespace vorlix
