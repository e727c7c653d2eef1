#pragma once
// Builds the bytes of a GNU .mo file for tests, in either byte order, so
// catalogs and broken files can be made without msgfmt.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Catalog.h"

namespace vorlix::test {

struct MoMessageText {
    std::string original;
    std::string translation;
};

// The original of the program's message for `entry`: context, '\004', msgid.
inline std::string CatalogOriginal(const CatalogEntry& entry) {
    return CatalogContext(entry) + '\004' + entry.builtIn;
}

inline std::string BuildMoFile(const std::vector<MoMessageText>& messages, bool bigEndian = false) {
    std::string out;
    auto word = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            int shift = bigEndian ? 24 - 8 * i : 8 * i;
            out += static_cast<char>((value >> shift) & 0xff);
        }
    };
    const auto count = static_cast<uint32_t>(messages.size());
    const uint32_t originals = 28;
    const uint32_t translations = originals + 8 * count;
    uint32_t strings = translations + 8 * count;
    word(0x950412de);
    word(0);  // revision
    word(count);
    word(originals);
    word(translations);
    word(0);  // no hash table
    word(strings);
    std::string pool;
    auto pair = [&](const std::string& text) {
        word(static_cast<uint32_t>(text.size()));
        word(strings + static_cast<uint32_t>(pool.size()));
        pool += text;
        pool += '\0';
    };
    for (const MoMessageText& m : messages) pair(m.original);
    for (const MoMessageText& m : messages) pair(m.translation);
    return out + pool;
}

}  // namespace vorlix::test
