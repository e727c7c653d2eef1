// The catalog file parser and the format check that guards translations.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::span<const vorlix::CatalogEntry* const> table = vorlix::AllCatalogEntries();
    for (const vorlix::CatalogLine& line : vorlix::ParseCatalogText(text)) {
        const char* builtIn = table[line.id % table.size()]->builtIn;
        bool same = vorlix::SameFormatConversions(builtIn, line.text);
        // A text always has the same conversions as itself.
        if (!vorlix::SameFormatConversions(builtIn, builtIn) ||
            (same && !vorlix::SameFormatConversions(line.text, builtIn))) {
            std::abort();
        }
    }
    return 0;
}
