#pragma once
// Catalog texts are printf formats that cannot be string literals (a loaded
// catalog may replace them; it is checked to keep the built-in text's
// conversions). This forms such a text: the format is the program's, the
// arguments are data and must match the built-in text's conversions.
#include <string>

namespace vorlix {

std::string FormatText(const char* format, ...);

}  // namespace vorlix
