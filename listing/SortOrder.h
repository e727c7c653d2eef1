#pragma once
// The orders a listing's rows can be in.
#include "listing/DateKey.h"

namespace vorlix {

inline constexpr int SORT_BY_NAME = 0;
inline constexpr int SORT_BY_DATE = 1;
inline constexpr int SORT_BY_SIZE = 3;

struct SortOrder {
    int mode = SORT_BY_NAME;   // any other value: unsorted
    bool newestFirst = false;  // by date: descending
    bool reversed = false;     // by name or size: descending (directories still first)
    bool ignoreCase = false;   // by name: the setting IgnoreCase
    StartDay today;            // for dates without a year

    bool operator==(const SortOrder&) const = default;
};

}  // namespace vorlix
