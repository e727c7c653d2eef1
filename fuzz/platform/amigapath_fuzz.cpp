// Remote names turned into local names, and path joining.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/AmigaPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);

    // A remote name never leaves the local drawer.
    if (std::optional<std::string> local = vorlix::LocalNameFromRemote(input)) {
        // A local name must be non-empty, not "." or "..", and free of '/' and ':', so it stays
        // inside the drawer.
        if (local->empty() || *local == "." || *local == ".." ||
            local->find_first_of("/:") != std::string::npos) {
            std::abort();
        }
        std::string joined = vorlix::AddPart("/home/user/Downloads", *local);
        // Joining must add exactly one '/' and leave both the drawer and the name unchanged.
        if (joined != "/home/user/Downloads/" + *local) {
            std::abort();
        }
    }

    size_t split = input.find('\n');
    // Split at the first newline; with none, the file part is empty.
    std::string_view dir = input.substr(0, split);
    std::string_view file = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    std::string joined = vorlix::AddPart(dir, file);
    std::string bounded(dir);
    // The bounded join succeeds exactly when the full result is under 64 bytes: 63 fits, 64 does
    // not.
    if (vorlix::AddPart(bounded, file, 64) != (joined.size() < 64)) {
        std::abort();
    }
    (void)vorlix::FilePart(joined);
    (void)vorlix::PathPart(joined);
    return 0;
}
