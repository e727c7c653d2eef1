/*
 * Parses one UNIX long-listing line by walking a field template, where each code is a field or a
 * character that must come next, and passes the fields gathered to AddParsedEntry.
 * kUnixListTemplate gives the usual order from mode to name. A line that does not fit returns
 * FallBack, or LINE_STOP when its first field is not a mode string, which has already set
 * nameOnly.
 */
#include <string>

#include "listing/LineScan.h"
#include "listing/ListLineEnd.h"
#include "listing/ModeString.h"

namespace vorlix {

namespace {
constexpr char kTemplate[] = {FIELD_MODE,  ' ', FIELD_LINKS, ' ', FIELD_OWNER,        ' ', FIELD_GROUP, ' ',
                              FIELD_SIZE,  ' ', FIELD_MONTH, ' ', FIELD_DAY,          ' ', FIELD_TIME_OR_YEAR,
                              ' ',         FIELD_NAME};

bool IsDevice(uint32_t mode) {
    const uint32_t type = mode & MODE_TYPE_MASK;
    return type == MODE_CHAR_DEVICE || type == MODE_BLOCK_DEVICE;
}
}  // namespace

// Built from the array's size because the array has no terminating NUL; it holds 17 codes.
const std::string_view kUnixListTemplate(kTemplate, sizeof kTemplate);

int ParseUnixLine(ListingBuilder& list, std::string_view fieldTemplate, std::string_view line, bool& nameOnly) {
    if (line.empty()) return FallBack(nameOnly);
    LineScan scan(line);
    uint32_t mode = 0;
    int64_t size = -1;
    // Owner and group stay "unknown" when the template has no code for them.
    std::string_view owner = "unknown", group = "unknown", month, day, timeOrYear, name;
    for (size_t code = 0; code < fieldTemplate.size(); ++code) {
        const bool lastCode = code + 1 == fieldTemplate.size();
        switch (fieldTemplate[code]) {
            case FIELD_MODE: {
                const int32_t parsed = ParseModeString(scan.Rest(), nameOnly);
                if (parsed == 0) return LINE_NEXT;  // "total"
                if (parsed < 0) return LINE_STOP;   // nameOnly is set
                mode = static_cast<uint32_t>(parsed);
                scan.TakeNonSpace();
                break;
            }
            case FIELD_LINKS: scan.SkipDigits(); break;
            case FIELD_OWNER: owner = scan.TakeNonSpace(); break;
            case FIELD_GROUP: group = scan.TakeNonSpace(); break;
            case FIELD_SIZE:
                // For "4, 64" the digits and comma "4," are taken, the blanks skipped and "64"
                // passed; the size stays -1.
                if (IsDevice(mode)) {
                    // "major, minor" instead of a size.
                    scan.Take([](char c) { return IsDigitChar(c) || c == ','; });
                    if (scan.AtEnd()) return FallBack(nameOnly);
                    scan.SkipSpace();
                    if (scan.AtEnd()) return FallBack(nameOnly);
                    scan.SkipDigits();
                    size = -1;
                } else {
                    scan.PeekDecimal(size);
                    scan.SkipDigits();
                }
                break;
            case FIELD_MONTH: month = scan.Take(IsLetterChar); break;
            case FIELD_DAY: day = scan.Take(IsDigitChar); break;
            case FIELD_TIME_OR_YEAR:
                timeOrYear = scan.Take([](char c) { return IsDigitChar(c) || c == ':'; });
                break;
            case FIELD_NAME:
                name = scan.Rest();
                // The name is the whole rest of the line, blanks included, so a name code that is
                // not last makes the line fail.
                scan.Take([](char) { return true; });
                break;
            case FIELD_BLANKS:
                scan.SkipSpace();
                if (scan.AtEnd() && !lastCode) return FallBack(nameOnly);
                break;
            default:
                if (scan.AtEnd() || scan.Peek() != fieldTemplate[code]) return FallBack(nameOnly);
                scan.Advance();
                break;
        }
        if (lastCode) break;
        // Every code but the last must leave text behind, so a line cut short fails here.
        if (scan.AtEnd()) return FallBack(nameOnly);
    }
    // Entries for the directory itself and its parent are not added.
    if (name == "." || name == "..") return LINE_NEXT;
    const std::string date = FormatListingDate(month, day, timeOrYear);
    return AddParsedEntry(list, name, date, owner, group, mode, size);
}

}  // namespace vorlix
