/*
 * Walks a view through one index line: each read takes a field and its separator off the front, so
 * the order of the calls in ParseAdtLine decides which field is which.
 */
#include "aminet/AdtLine.h"

#include <algorithm>
#include <limits>

namespace vorlix {

namespace {

class FieldReader {
public:
    explicit FieldReader(std::string_view line) : rest_(line) {}

    // Digits, then one separator character.
    template <typename Number>
    Number ReadNumber() {
        constexpr uint64_t kLargest = static_cast<uint64_t>(std::numeric_limits<Number>::max());
        uint64_t value = 0;
        size_t i = 0;
        for (; i < rest_.size() && rest_[i] >= '0' && rest_[i] <= '9'; ++i) {
            const auto digit = static_cast<uint64_t>(rest_[i] - '0');
            // Clamps before overflowing: for int32_t, value 214748364 with digit 8 exceeds
            // (2147483647 - 8) / 10 = 214748363, so the value becomes 2147483647 and stays there
            // through any further digits.
            value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
        }
        Skip(i + 1);
        return static_cast<Number>(value);
    }

    // Text up to '@' (at most kAdtFieldMax characters kept); the '@' is passed.
    std::string ReadText() {
        // find gives npos when no '@' is left, so the field then runs to the end of the line.
        const size_t end = std::min(rest_.find('@'), rest_.size());
        std::string text(rest_.substr(0, std::min(end, kAdtFieldMax)));
        Skip(end + 1);
        return text;
    }

private:
    void Skip(size_t n) { rest_.remove_prefix(std::min(n, rest_.size())); }

    std::string_view rest_;
};

}  // namespace

AdtLine ParseAdtLine(std::string_view line) {
    FieldReader fields(line);
    AdtLine adt;
    adt.stamp = fields.ReadNumber<uint32_t>();
    adt.directory = fields.ReadText();
    adt.name = fields.ReadText();
    adt.size = fields.ReadNumber<int64_t>();
    adt.readmeCut = fields.ReadNumber<int32_t>();
    adt.readmeSize = fields.ReadNumber<int32_t>();
    // Passes the unused field to reach the description.
    fields.ReadText();
    adt.description = fields.ReadText();
    return adt;
}

uint32_t ParseAdtStamp(std::string_view text) { return FieldReader(text).ReadNumber<uint32_t>(); }

}  // namespace vorlix
