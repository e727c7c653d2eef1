/*
 * Turns byte counts into display text. ShowSize gives a whole number and a unit for window titles,
 * and HumanSize gives a one-decimal string in binary units. LocaleDecimalMark supplies a decimal
 * mark that can be passed to HumanSize.
 */
#include "platform/SizeDisplay.h"

#include <clocale>
#include <cmath>
#include <iterator>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"

namespace vorlix {

SizeDisplay ShowSize(int64_t bytes) {
    // Example: 5,000,000 bytes >> 20 gives 4 MB, while 999,999 bytes / 1024 gives 976 kB.
    if (bytes > 999999) return {static_cast<long long>(bytes >> 20), GetString(MSG_UNIT_MB)};
    return {static_cast<long long>(bytes / 1024), GetString(MSG_UNIT_KB)};
}

std::string HumanSize(int64_t bytes, char decimalMark) {
    if (bytes < 0) return {};
    if (bytes < 1024) return std::to_string(bytes) + " " + GetString(MSG_UNIT_BYTES);
    const CatalogEntry* const units[] = {&MSG_UNIT_KB, &MSG_UNIT_MB, &MSG_UNIT_GB};
    // Tenths of the unit, rounded; a count that rounds to 1024 of one unit
    // is shown in the next.
    size_t unit = 0;
    long double divisor = 1024.0L;
    long long tenths = std::llround(static_cast<long double>(bytes) * 10 / divisor);
    // Example: 1,048,575 bytes is 10239.99 tenths of a kB, which rounds to 10240, so it moves to
    // MB as 10 tenths and shows as 1.0 MB. GB is the last unit, so larger counts stay in GB.
    while (tenths >= 10240 && unit + 1 < std::size(units)) {
        ++unit;
        divisor *= 1024;
        tenths = std::llround(static_cast<long double>(bytes) * 10 / divisor);
    }
    return std::to_string(tenths / 10) + decimalMark + std::to_string(tenths % 10) + " " + GetString(*units[unit]);
}

char LocaleDecimalMark() {
    const lconv* numbers = std::localeconv();
    // The mark falls back to '.' when the locale gives none; only the first byte of a multi-byte
    // mark is used.
    return numbers && numbers->decimal_point && numbers->decimal_point[0] != '\0' ? numbers->decimal_point[0] : '.';
}

}  // namespace vorlix
