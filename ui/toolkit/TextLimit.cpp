#include "ui/toolkit/TextLimit.h"

namespace vorlix::toolkit {

std::string CutToChars(std::string_view text, int maxChars) {
    if (maxChars < 0) return std::string(text);
    int chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes (10xxxxxx) belong to the character before them.
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && chars++ == maxChars) return std::string(text.substr(0, i));
    }
    return std::string(text);
}

}  // namespace vorlix::toolkit
