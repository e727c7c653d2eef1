/*
 * Formats printf-style arguments into a std::string: one vsnprintf measures, a second writes into
 * a string of exactly that size.
 */
#include "platform/FormatText.h"

#include <cstdarg>
#include <cstdio>

namespace vorlix {

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring call consumes args, so the writing call needs this copy.
    va_copy(again, args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
#pragma GCC diagnostic pop
    va_end(again);
    va_end(args);
    return text;
}

}  // namespace vorlix
