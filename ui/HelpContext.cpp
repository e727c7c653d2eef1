#include "ui/HelpContext.h"

#include <algorithm>
#include <filesystem>

#include "platform/Assign.h"

namespace vorlix {

namespace {

// Unreserved characters and the path separator pass as they are; every
// other byte (blanks, '#', '%', '?', non-ASCII) would change what the URL
// names.
bool PassesUnencoded(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

std::string EncodePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (PassesUnencoded(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::optional<int> HelpContextIndex(std::string_view node) {
    const auto it = std::find(kHelpNodes.begin(), kHelpNodes.end(), node);
    if (it == kHelpNodes.end()) return std::nullopt;
    return static_cast<int>(it - kHelpNodes.begin());
}

std::optional<std::string> HelpDocumentPath() { return ResolvePath("PROGDIR:help/vorlix.html"); }

std::optional<std::string> HelpPageUrl(int index) {
    if (index < 0 || static_cast<size_t>(index) >= kHelpNodes.size()) return std::nullopt;
    const std::optional<std::string> path = HelpDocumentPath();
    if (!path) return std::nullopt;
    // A file URL names an absolute path; an assign may be given relative.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(*path, error);
    if (error) return std::nullopt;
    return "file://" + EncodePath(absolute.string()) + "#" + std::string(kHelpNodes[static_cast<size_t>(index)]);
}

}  // namespace vorlix
