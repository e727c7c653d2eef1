#include "BatchFixture.h"

#include <fstream>
#include <iterator>
#include <random>

namespace vorlix::test {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& ch : bytes) ch = static_cast<char>(random() & 0xff);
    return bytes;
}

}  // namespace vorlix::test
