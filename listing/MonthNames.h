#pragma once
// The month names of listings and the days before each month (no leap years).
#include <string_view>

namespace vorlix {

// Index 0-11 of the month whose name the text begins with (exact case);
// January when none.
int MonthIndex(std::string_view text);
// Days of the year before the first of month `index` (0-11).
int DaysBeforeMonth(int index);

}  // namespace vorlix
