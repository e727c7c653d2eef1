#pragma once
// How byte counts are shown in window titles: above 999999 bytes in MB
// (shifted right by 20 bits), otherwise in kB (divided by 1024). The file
// list shows them in human units.
#include <cstdint>
#include <string>

namespace vorlix {

struct SizeDisplay {
    long long amount;
    const char* unit;  // catalog text "MB" or "kB"
};

SizeDisplay ShowSize(int64_t bytes);

// Below 1024 bytes the count in B; above it kB, MB or GB (of 1024 each)
// with one decimal after `decimalMark` ("1,5 MB"). Empty for a negative
// (unknown) size.
std::string HumanSize(int64_t bytes, char decimalMark);
// The decimal mark of the numeric locale the program runs in.
char LocaleDecimalMark();

}  // namespace vorlix
