// AmigaDOS patterns as a user (or a settings file) gives them, matched
// against a name. First byte: bit 0 ignores case. Then the pattern, a zero
// byte, and the name. A pattern may fail to compile but never crash, and
// "*" must answer as "#?" does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/AmigaPattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool ignoreCase = data[0] & 1;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = rest.find('\0');
    const std::string_view pattern = rest.substr(0, split);
    const std::string_view name = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
    // Patterns typed by the user hold 49 characters, the hide pattern 511;
    // names are at most a listing line.
    if (pattern.size() > 511 || name.size() > 1023) return 0;
    const auto compiled = vorlix::AmigaPattern::Compile(pattern, ignoreCase);
    const bool matched = compiled && compiled->Matches(name);
    // A star is "#?" wherever it is an operator: outside [...] and not
    // after a '. Without either in the pattern, every star is one.
    if (pattern.find_first_of("['") == std::string_view::npos && pattern.find('*') != std::string_view::npos) {
        std::string spelled;
        for (const char c : pattern) spelled += c == '*' ? std::string("#?") : std::string(1, c);
        const auto longhand = vorlix::AmigaPattern::Compile(spelled, ignoreCase);
        if (compiled.has_value() != longhand.has_value() || (longhand && longhand->Matches(name) != matched))
            std::abort();
    }
    return 0;
}
