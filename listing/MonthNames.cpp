/*
 * Maps a month abbreviation to its index, and an index to the days of a non-leap year before that
 * month.
 */
#include "listing/MonthNames.h"

#include <array>

namespace vorlix {

namespace {
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<int, 12> kDaysBefore = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
}  // namespace

int MonthIndex(std::string_view text) {
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (text.substr(0, 3) == kMonths[i]) return static_cast<int>(i);
    // Unmatched or differently cased text gives 0, the same as "Jan".
    return 0;
}

int DaysBeforeMonth(int index) { return kDaysBefore.at(static_cast<size_t>(index)); }

}  // namespace vorlix
