#pragma once
// The index of the test archive in tests/data/aminet.
#include <fstream>
#include <sstream>
#include <string>

namespace vorlix::test {

inline std::string AminetIndexBytes() {
    std::ifstream in(std::string(VORLIX_AMINET_TREE) + "/info/adt/ADT_RECENT_14", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The newest stamp of that index and the stamp of its message of the day.
inline constexpr uint32_t kNewestUpload = 1700000500;
inline constexpr uint32_t kMotdStamp = 1700000900;

}  // namespace vorlix::test
