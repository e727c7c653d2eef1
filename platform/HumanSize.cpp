#include "platform/HumanSize.h"

#include <array>
#include <clocale>
#include <cstdio>

namespace vorlix {

std::string HumanSize(int64_t bytes, std::string_view decimalMark) {
    static constexpr std::array<const char*, 7> kUnits = {"B", "kB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes < 0) bytes = 0;
    size_t unit = 0;
    // Tenths of the unit, in integers so that no size rounds up into a
    // wrong unit or loses its exactness to floating point.
    uint64_t whole = static_cast<uint64_t>(bytes);
    uint64_t tenths = 0;
    while (whole >= 1024 && unit + 1 < kUnits.size()) {
        tenths = (whole % 1024) * 10 / 1024;
        whole /= 1024;
        ++unit;
    }
    const std::string mark = !decimalMark.empty() ? std::string(decimalMark)
                             : std::localeconv() != nullptr ? std::string(std::localeconv()->decimal_point)
                                                            : std::string(".");
    char text[48];
    if (unit == 0 || whole >= 10)
        std::snprintf(text, sizeof text, "%llu %s", static_cast<unsigned long long>(whole), kUnits[unit]);
    else
        std::snprintf(text, sizeof text, "%llu%s%llu %s", static_cast<unsigned long long>(whole), mark.c_str(),
                      static_cast<unsigned long long>(tenths), kUnits[unit]);
    return text;
}

}  // namespace vorlix
