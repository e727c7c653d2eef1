/*
 * Helpers shared by the batch tests: reading a file whole for comparison, and making pseudo-random
 * content that repeats from run to run.
 */
#include "BatchFixture.h"

#include <fstream>
#include <filesystem>
#include <random>

namespace vorlix::test {

std::string ReadFile(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file yields "<missing>", which then fails an equality check instead
    // of throwing.
    if (error || !in) return "<missing>";
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

std::string RandomBytes(size_t n, unsigned seed) {
    // The same seed gives the same bytes on each run.
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& ch : bytes) ch = static_cast<char>(random() & 0xff);
    return bytes;
}

}  // namespace vorlix::test
