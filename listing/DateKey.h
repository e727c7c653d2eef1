#pragma once
// The sort key of a listing's date text, in minutes.
#include <cstdint>
#include <string_view>

namespace vorlix {

// The day the program started, which dates without a year refer to.
struct StartDay {
    int year = 0;   // counted from 1900
    int month = 0;  // 0-11

    bool operator==(const StartDay&) const = default;
};

// "Jan  5 12:34" (this year, or last year when January lies after the
// start month) or "Jan  5  1997"; numbers the text lacks count as 0. The
// arithmetic wraps in 32 bits, as the key is a 32-bit number.
int32_t DateKey(std::string_view date, StartDay today);

}  // namespace vorlix
