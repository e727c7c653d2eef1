/*
 * Reads the announced transfer size and the passive-mode ports of 229 and 227 replies. Each parser
 * gives 0 or nullopt for text it cannot fully read. The shared Number helper rejects over-long
 * digit runs instead of truncating them.
 */
#include "ftp/DataReplies.h"

#include <array>
#include <cstddef>

namespace vorlix {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal number of at most `maxDigits` digits at `at`, moving past it.
std::optional<uint32_t> Number(std::string_view text, size_t& at, size_t maxDigits) {
    const size_t start = at;
    uint32_t value = 0;
    while (at < text.size() && IsDigit(text[at]) && at - start < maxDigits) {
        value = value * 10 + static_cast<uint32_t>(text[at] - '0');
        ++at;
    }
    // Fails on no digits, or when a digit follows the limit, so "2561" with limit 3 is rejected
    // rather than read as 256.
    if (at == start || (at < text.size() && IsDigit(text[at]))) return std::nullopt;
    return value;
}

}  // namespace

int64_t AnnouncedSize(std::string_view replyText) {
    constexpr size_t kTrailer = 9;  // " bytes).\r"
    if (replyText.size() < kTrailer) return 0;
    // The trailer is dropped by length without checking its text. For "150 Opening (1234
    // bytes).\r" the head ends in "1234".
    const std::string_view head = replyText.substr(0, replyText.size() - kTrailer);
    size_t start = head.size();
    while (start > 0 && IsDigit(head[start - 1])) --start;
    int64_t value = 0;
    for (size_t i = start; i < head.size(); ++i) {
        const int digit = head[i] - '0';
        // The check runs before each step, so a number too large for int64_t gives 0.
        if (value > (INT64_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<uint16_t> ExtendedPassivePort(std::string_view replyText) {
    const size_t open = replyText.find('(');
    if (open == std::string_view::npos || open + 4 >= replyText.size()) return std::nullopt;
    const char delimiter = replyText[open + 1];
    // The same delimiter must appear three times before the port, as in "(|||6446|)"; a digit
    // delimiter is refused.
    if (IsDigit(delimiter) || replyText[open + 2] != delimiter || replyText[open + 3] != delimiter)
        return std::nullopt;
    size_t at = open + 4;
    const std::optional<uint32_t> port = Number(replyText, at, 5);
    if (!port || *port == 0 || *port > 65535) return std::nullopt;
    if (at + 1 >= replyText.size() || replyText[at] != delimiter || replyText[at + 1] != ')') return std::nullopt;
    return static_cast<uint16_t>(*port);
}

std::optional<uint16_t> PassivePort(std::string_view replyText) {
    // The numbers start at the first digit after the code.
    size_t at = replyText.size() > 4 ? 4 : replyText.size();
    while (at < replyText.size() && !IsDigit(replyText[at])) ++at;
    std::array<uint32_t, 6> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            if (at >= replyText.size() || replyText[at] != ',') return std::nullopt;
            ++at;
        }
        const std::optional<uint32_t> n = Number(replyText, at, 3);
        if (!n || *n > 255) return std::nullopt;
        numbers[i] = *n;
    }
    // For "227 Entering (10,0,0,5,4,1)" the port is 4*256+1 = 1025. The four address numbers are
    // only range-checked.
    const uint32_t port = numbers[4] * 256 + numbers[5];
    if (port == 0) return std::nullopt;
    return static_cast<uint16_t>(port);
}

}  // namespace vorlix
