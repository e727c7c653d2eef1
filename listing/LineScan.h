#pragma once
// Reading the fields of one listing line. Character classes are those of the
// ASCII "C" locale: bytes above 127 are neither letters, digits nor
// whitespace, so a line in any encoding reads the same everywhere.
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

// Blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsSpaceChar(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
inline bool IsUpperChar(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsLetterChar(char c) { return IsUpperChar(c) || (c >= 'a' && c <= 'z'); }

class LineScan {
public:
    explicit LineScan(std::string_view line) : line_(line) {}

    bool AtEnd() const { return pos_ >= line_.size(); }
    char Peek() const { return AtEnd() ? '\0' : line_[pos_]; }
    size_t Position() const { return pos_; }
    std::string_view Rest() const { return line_.substr(pos_); }
    void Advance() { if (!AtEnd()) ++pos_; }

    void SkipSpace() { Take(IsSpaceChar); }
    void SkipDigits() { Take(IsDigitChar); }
    // The run of characters of which `accept` says yes, consumed.
    template <class Accept>
    std::string_view Take(Accept accept) {
        const size_t start = pos_;
        while (!AtEnd() && accept(line_[pos_])) ++pos_;
        return line_.substr(start, pos_ - start);
    }
    std::string_view TakeNonSpace() { return Take([](char c) { return !IsSpaceChar(c); }); }

    // What "%d" reads at the current position (leading whitespace, a sign,
    // digits; saturated to 64 bits), without moving. False when no number.
    bool PeekDecimal(int64_t& value) const;

private:
    std::string_view line_;
    size_t pos_ = 0;
};

// What "%d" makes of the start of `text` (0 when it holds no number),
// saturated to the 32-bit range.
int32_t DecimalPrefix(std::string_view text);

// printf's "%s %2s %5s": the day right-aligned in two places, the time or
// year in five.
std::string FormatListingDate(std::string_view month, std::string_view day, std::string_view timeOrYear);

}  // namespace vorlix
