#include <algorithm>
#include <limits>
#include <string>

#include "listing/AgeRule.h"
#include "listing/LineScan.h"
#include "listing/ListLineEnd.h"
#include "platform/AsciiText.h"

namespace vorlix {

namespace {

// "README.TXT;3  5  24-JAN-1997 12:34:56  [SYSTEM]  (RWED,RWED,RE,)"

// The size field is absent when the next field has a '-' (it is the date).
bool SizeFieldAbsent(std::string_view rest) {
    return LineScan(rest).TakeNonSpace().find('-') != std::string_view::npos;
}

int64_t BlocksToBytes(int64_t blocks) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max() / 512;
    return std::clamp(blocks, -kMax, kMax) * 512;
}

// "JAN" becomes "Jan": letters after the first in lower case.
std::string MonthText(std::string_view letters) {
    std::string month(letters);
    for (size_t i = 1; i < month.size(); ++i)
        if (IsUpperChar(month[i])) month[i] = static_cast<char>(month[i] - 'A' + 'a');
    return month;
}

// One protection field: R 4, W 2, E 1, D nothing.
int ProtectionBits(LineScan& scan) {
    int bits = 0;
    for (;; scan.Advance()) {
        switch (scan.Peek()) {
            case 'R': bits |= 4; break;
            case 'W': bits |= 2; break;
            case 'E': bits |= 1; break;
            case 'D': break;
            default: return bits;
        }
    }
}

// Passes the rest of a field and its ','; false at the end of the line.
bool PassComma(LineScan& scan) {
    scan.Take([](char c) { return c != ','; });
    if (scan.AtEnd()) return false;
    scan.Advance();
    return true;
}

// The name without ".DIR" and version, in lower case, and its type.
uint32_t SplitName(std::string& name) {
    uint32_t type = MODE_FILE;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.compare(dot, 4, ".DIR") == 0) {
        name.resize(dot);
        type = MODE_DIRECTORY;
    }
    const size_t version = name.rfind(';');
    if (version != std::string::npos) name.resize(version);
    for (char& c : name) c = LowerAscii(c);
    return type;
}

}  // namespace

int ParseVmsLine(ListingBuilder& list, VmsPendingName& pendingName, std::string_view line, bool& nameOnly,
                 std::time_t now) {
    LineScan scan(line);
    std::string name;
    if (pendingName.pending) {
        pendingName.pending = false;
        name = std::move(pendingName.name);
        pendingName.name.clear();
        scan.SkipSpace();
        if (scan.AtEnd()) return FallBack(nameOnly);
    } else {
        scan.SkipSpace();
        name = scan.TakeNonSpace();
        scan.SkipSpace();
        if (scan.AtEnd()) {
            pendingName.pending = true;
            pendingName.name = std::move(name);
            return LINE_NEXT;
        }
    }

    int64_t size = -1;
    if (!SizeFieldAbsent(scan.Rest())) {
        int64_t blocks = 0;
        if (scan.PeekDecimal(blocks)) size = BlocksToBytes(blocks);
        scan.SkipDigits();
        if (IsSpaceChar(scan.Peek())) scan.SkipSpace();
    }

    // Each separator must be there, and something must follow it.
    auto separator = [&](char expected) -> int {
        if (scan.Peek() != expected) return LINE_STOP;
        scan.Advance();
        return scan.AtEnd() ? FallBack(nameOnly) : LINE_NEXT;
    };
    const std::string_view day = scan.Take(IsDigitChar);
    if (int r = separator('-'); r != LINE_NEXT) return r;
    const std::string month = MonthText(scan.Take(IsLetterChar));
    if (int r = separator('-'); r != LINE_NEXT) return r;
    const std::string_view year = scan.Take(IsDigitChar);
    if (int r = separator(' '); r != LINE_NEXT) return r;
    const std::string_view time = scan.Take([](char c) { return IsDigitChar(c) || c == ':'; });
    if (int r = separator(' '); r != LINE_NEXT) return r;

    const std::string_view owner = IsSpaceChar(scan.Peek()) ? std::string_view() : scan.TakeNonSpace();
    if (scan.AtEnd()) return FallBack(nameOnly);
    scan.SkipSpace();
    if (scan.Peek() != '(') return LINE_STOP;

    // (system,owner,group,world): the system field is skipped.
    if (!PassComma(scan)) return FallBack(nameOnly);
    const int ownerBits = ProtectionBits(scan);
    if (!PassComma(scan)) return FallBack(nameOnly);
    const int groupBits = ProtectionBits(scan);
    if (!PassComma(scan)) return FallBack(nameOnly);
    const int worldBits = ProtectionBits(scan);
    const uint32_t permissions = static_cast<uint32_t>(ownerBits * 64 + groupBits * 8 + worldBits);
    if (permissions == 0) return LINE_NEXT;

    const uint32_t type = SplitName(name);
    const std::string date = AgeRuleDate(month, day, year, time, now);
    return AddParsedEntry(list, name, date, owner, "unknown", type | permissions, size);
}

}  // namespace vorlix
