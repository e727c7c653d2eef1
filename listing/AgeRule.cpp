/*
 * Picks a VMS or DOS entry's date text: month, day and year become minutes since 1970, and an
 * entry under 180 days old shows its clock time, an older one its year.
 */
#include "listing/AgeRule.h"

#include <cstdint>

#include "listing/LineScan.h"
#include "listing/MonthNames.h"

namespace vorlix {

namespace {
// 180 days of 1440 minutes.
constexpr int64_t kOldMinutes = 259199;

// "%d:%d": hour and minute, each 0 when absent; seconds are ignored.
void ReadClock(std::string_view time, int64_t& hour, int64_t& minute) {
    hour = DecimalPrefix(time);
    minute = 0;
    LineScan scan(time);
    int64_t ignored = 0;
    // Without a leading number there is no hour, so the minute stays 0; with one, its sign and
    // digits are skipped and a ':' must follow.
    if (!scan.PeekDecimal(ignored)) return;
    scan.SkipSpace();
    if (scan.Peek() == '+' || scan.Peek() == '-') scan.Advance();
    scan.SkipDigits();
    if (scan.Peek() != ':') return;
    scan.Advance();
    minute = DecimalPrefix(scan.Rest());
}
}  // namespace

std::string AgeRuleDate(std::string_view month, std::string_view day, std::string_view year, std::string_view time,
                        std::time_t now) {
    int64_t hour = 0, minute = 0;
    ReadClock(time, hour, minute);
    // Leap days are not counted.
    const int64_t days = DaysBeforeMonth(MonthIndex(month)) + int64_t{DecimalPrefix(day)} +
                         (int64_t{DecimalPrefix(year)} - 1970) * 365;
    const int64_t entryMinutes = days * 1440 + hour * 60 + minute;
    const int64_t age = static_cast<int64_t>(now) / 60 - entryMinutes;
    return FormatListingDate(month, day, age > kOldMinutes ? year : time);
}

}  // namespace vorlix
