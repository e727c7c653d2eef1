#pragma once
// The whole content of a file, or "" when it cannot be read.
#include <fstream>
#include <sstream>
#include <string>

namespace vorlix::test {

inline std::string ReadFileOrEmpty(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace vorlix::test
