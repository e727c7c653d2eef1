#pragma once
// Byte counts as people read them: "512 B", "1.5 kB", "27 MB", "3.2 GB",
// in steps of 1024, with one decimal below ten units.
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

// `decimalMark` empty: the one of the C library's numeric locale (the
// toolkit sets it from the user's locale).
std::string HumanSize(int64_t bytes, std::string_view decimalMark = {});

}  // namespace vorlix
