#include "listing/DateKey.h"

#include "listing/LineScan.h"
#include "listing/MonthNames.h"

namespace vorlix {

namespace {

// scanf's "%s", then `count` "%d" fields: each number read only while the
// previous ones were; `separator` (when set) must follow the second number.
struct DateFields {
    int32_t numbers[3] = {0, 0, 0};
};

DateFields ReadFields(std::string_view text, int count, char separator) {
    DateFields fields;
    LineScan scan(text);
    scan.SkipSpace();
    if (scan.AtEnd()) return fields;
    scan.TakeNonSpace();
    for (int i = 0; i < count; ++i) {
        if (i == 2 && separator) {
            if (scan.Peek() != separator) break;
            scan.Advance();
        }
        int64_t value = 0;
        if (!scan.PeekDecimal(value)) break;
        fields.numbers[i] = DecimalPrefix(scan.Rest());
        scan.SkipSpace();
        if (scan.Peek() == '+' || scan.Peek() == '-') scan.Advance();
        scan.SkipDigits();
    }
    return fields;
}

}  // namespace

int32_t DateKey(std::string_view date, StartDay today) {
    const int month = MonthIndex(date);
    uint32_t year = 0, day = 0, hour = 0, minute = 0;
    if (date.find(':') != std::string_view::npos) {
        const DateFields f = ReadFields(date, 3, ':');
        day = static_cast<uint32_t>(f.numbers[0]);
        hour = static_cast<uint32_t>(f.numbers[1]);
        minute = static_cast<uint32_t>(f.numbers[2]);
        year = static_cast<uint32_t>(month > today.month ? today.year - 1 : today.year);
    } else {
        const DateFields f = ReadFields(date, 2, '\0');
        day = static_cast<uint32_t>(f.numbers[0]);
        year = static_cast<uint32_t>(f.numbers[1] > 1900 ? f.numbers[1] - 1900 : f.numbers[1]);
    }
    // Unsigned arithmetic wraps where the 32-bit key would overflow.
    const uint32_t days = year * 365u + static_cast<uint32_t>(DaysBeforeMonth(month)) + day;
    return static_cast<int32_t>(days * 1440u + hour * 60u + minute);
}

}  // namespace vorlix
