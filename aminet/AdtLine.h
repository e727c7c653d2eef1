#pragma once
// One line of the Aminet index of recent uploads ("adt-v2"): eight fields
// separated by '@' — time stamp, archive directory, file name, size,
// readme cut, readme size, an unused field and the description.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

// Longest text kept of one field; the rest of a longer field is dropped.
inline constexpr size_t kAdtFieldMax = 255;

struct AdtLine {
    uint32_t stamp = 0;
    std::string directory;
    std::string name;
    int64_t size = 0;
    int32_t readmeCut = 0;
    int32_t readmeSize = 0;
    std::string description;
};

// Splits `line` into its fields. Numbers are runs of decimal digits (none
// reads as 0, too large ones stop at the type's largest value), each
// followed by one separator that is passed whatever it is; texts run up to
// the next '@'. A line that ends early leaves the later fields empty or 0.
AdtLine ParseAdtLine(std::string_view line);

// The time stamp at the start of `text`, read as in a line.
uint32_t ParseAdtStamp(std::string_view text);

}  // namespace vorlix
