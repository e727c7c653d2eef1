#pragma once
// How byte counts are shown in window titles: above 999999 bytes in MB
// (shifted right by 20 bits), otherwise in kB (divided by 1024).
#include <cstdint>

namespace vorlix {

struct SizeDisplay {
    long long amount;
    const char* unit;  // catalog text "MB" or "kB"
};

SizeDisplay ShowSize(int64_t bytes);

}  // namespace vorlix
