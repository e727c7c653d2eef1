// The .mo reader and the catalog loading over it: catalogs are read from
// wherever the data directory and the locale variables point.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Catalog.h"
#include "platform/MoFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view file(reinterpret_cast<const char*>(data), size);
    auto messages = vorlix::ReadMoFile(file);
    if (messages) {
        for (const vorlix::MoMessage& message : *messages) {
            // Every view lies inside the input.
            if (message.original.data() < file.data() ||
                message.original.data() + message.original.size() > file.data() + file.size() ||
                message.translation.data() < file.data() ||
                message.translation.data() + message.translation.size() > file.data() + file.size()) {
                std::abort();
            }
        }
    }
    if (vorlix::LoadCatalog(file) != messages.has_value()) {
        std::abort();
    }
    // A translation in use keeps the conversions of the built-in text.
    for (const vorlix::CatalogEntry* entry : vorlix::AllCatalogEntries()) {
        if (!vorlix::SameFormatConversions(entry->builtIn, vorlix::GetString(*entry))) {
            std::abort();
        }
    }
    vorlix::CloseCatalog();
    return 0;
}
