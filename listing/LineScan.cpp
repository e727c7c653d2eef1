/*
 * Reads numbers that saturate instead of overflowing, and builds fixed-width date text.
 */
#include "listing/LineScan.h"

#include <algorithm>
#include <limits>

namespace vorlix {

namespace {
int64_t Saturate(int64_t value, int64_t limit) { return std::clamp(value, -limit - 1, limit); }
}  // namespace

bool LineScan::PeekDecimal(int64_t& value) const {
    size_t i = pos_;
    while (i < line_.size() && IsSpaceChar(line_[i])) ++i;
    bool negative = false;
    if (i < line_.size() && (line_[i] == '+' || line_[i] == '-')) negative = line_[i++] == '-';
    if (i >= line_.size() || !IsDigitChar(line_[i])) return false;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t magnitude = 0;
    for (; i < line_.size() && IsDigitChar(line_[i]); ++i) {
        const int digit = line_[i] - '0';
        // The test keeps magnitude * 10 + digit within int64_t; once that would overflow,
        // magnitude stays at the maximum, so "-99999999999999999999" gives -kMax rather than
        // wrapping.
        magnitude = magnitude > (kMax - digit) / 10 ? kMax : magnitude * 10 + digit;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

int32_t DecimalPrefix(std::string_view text) {
    int64_t value = 0;
    if (!LineScan(text).PeekDecimal(value)) return 0;
    // The clamp range is [-2147483648, 2147483647], so "5000000000" gives 2147483647.
    return static_cast<int32_t>(Saturate(value, std::numeric_limits<int32_t>::max()));
}

std::string FormatListingDate(std::string_view month, std::string_view day, std::string_view timeOrYear) {
    std::string text(month);
    text += ' ';
    // A one-character day gets one leading blank: ("Jan", "5", "1997") gives "Jan  5  1997".
    text.append(day.size() < 2 ? 2 - day.size() : 0, ' ').append(day);
    text += ' ';
    text.append(timeOrYear.size() < 5 ? 5 - timeOrYear.size() : 0, ' ').append(timeOrYear);
    return text;
}

}  // namespace vorlix
