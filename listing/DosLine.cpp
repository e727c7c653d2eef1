/*
 * Reads one DOS-style listing line field by field with a LineScan, and any line whose shape does
 * not fit takes the name-only fallback. The date goes through AgeRuleDate with the listing's
 * clock, and owner and group are given as "unknown".
 */
#include <string>

#include "listing/AgeRule.h"
#include "listing/LineScan.h"
#include "listing/ListLineEnd.h"
#include "platform/AsciiText.h"

namespace vorlix {

// "<dir>  SUBDIR  Tue Jan 24 12:34:56 1997" or "2560  README.TXT  Tue ..."
int ParseDosLine(ListingBuilder& list, std::string_view line, bool& nameOnly, std::time_t now) {
    LineScan scan(line);
    scan.SkipSpace();
    if (scan.AtEnd()) return FallBack(nameOnly);

    int64_t size = -1;
    uint32_t type = 0;
    // PeekDecimal reads the size without moving, so SkipDigits then steps over its digits; a line
    // starting with neither a digit nor "<dir>" falls back.
    if (IsDigitChar(scan.Peek())) {
        scan.PeekDecimal(size);
        scan.SkipDigits();
        type = MODE_FILE;
        scan.SkipSpace();
    } else if (scan.Rest().starts_with("<dir>")) {
        scan.TakeNonSpace();
        type = MODE_DIRECTORY;
        scan.SkipSpace();
    } else {
        return FallBack(nameOnly);
    }
    // Each field must be followed by more text, so a line ending early, such as "2560
    // README.TXT", falls back.
    if (scan.AtEnd()) return FallBack(nameOnly);

    std::string name(scan.TakeNonSpace());
    scan.SkipSpace();
    if (scan.AtEnd()) return FallBack(nameOnly);
    scan.TakeNonSpace();  // the day of the week
    scan.SkipSpace();
    if (scan.AtEnd()) return FallBack(nameOnly);

    const std::string_view month = scan.Take(IsLetterChar);
    scan.SkipSpace();
    if (scan.AtEnd()) return FallBack(nameOnly);
    const std::string_view day = scan.Take(IsDigitChar);
    scan.SkipSpace();
    if (scan.AtEnd()) return FallBack(nameOnly);
    const std::string_view time = scan.Take([](char c) { return IsDigitChar(c) || c == ':'; });
    scan.SkipSpace();
    if (scan.AtEnd()) return FallBack(nameOnly);
    const std::string_view year = scan.Take(IsDigitChar);

    const std::string date = AgeRuleDate(month, day, year, time, now);
    // Names are folded to ASCII lower case, so "README.TXT" is listed as "readme.txt".
    for (char& c : name) c = LowerAscii(c);
    return AddParsedEntry(list, name, date, "unknown", "unknown", type, size);
}

}  // namespace vorlix
