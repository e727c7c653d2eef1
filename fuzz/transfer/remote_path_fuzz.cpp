// Remote paths built from a server's names: joined, and worked out for the
// loop check of a tree download.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "transfer/RemotePath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\n');
    const std::string_view parent = input.substr(0, split);
    const std::string_view name = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    const std::string path = vorlix::JoinRemotePath(parent, name);

    const std::string normal = vorlix::NormalizeRemotePath(path);
    if (!path.starts_with('/')) {
        if (normal != path) std::abort();
        return 0;
    }
    // A worked-out path names each directory once: no empty, "." or ".."
    // part, and working it out again changes nothing.
    if (!normal.starts_with('/') || normal.size() > path.size()) std::abort();
    if (normal != "/" && normal.ends_with('/')) std::abort();
    const std::string wrapped = normal + "/";
    if (wrapped.find("//") != std::string::npos && normal != "/") std::abort();
    if (wrapped.find("/./") != std::string::npos || wrapped.find("/../") != std::string::npos) std::abort();
    if (vorlix::NormalizeRemotePath(normal) != normal) std::abort();
    return 0;
}
