/*
 * Text work on remote paths, with no server calls: joining a name to its parent, collapsing a path
 * so two spellings can be compared, and deriving an Aminet readme name.
 */
#include "transfer/RemotePath.h"

#include <algorithm>
#include <vector>

namespace vorlix {

std::string JoinRemotePath(std::string_view parent, std::string_view name) {
    if (name.starts_with('/')) return std::string(name);
    std::string path(parent);
    if (parent != "/" && !parent.ends_with(':')) path += '/';
    path += name;
    return path;
}

std::string NormalizeRemotePath(std::string_view path) {
    if (!path.starts_with('/')) return std::string(path);
    std::vector<std::string_view> parts;
    // The loop runs through start == size so that the last part is seen: "/a/" splits into "", "a"
    // and "", and the empty parts drop out.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string normal;
    for (const std::string_view part : parts) {
        normal += '/';
        normal += part;
    }
    return normal.empty() ? "/" : normal;
}

std::string ReadmeName(std::string_view name, int cut) {
    // A negative cut counts as 0 and one longer than the name as its length: "x.lha" with cut 4
    // gives "x.readme".
    const size_t removed = std::min(static_cast<size_t>(std::max(cut, 0)), name.size());
    std::string readme(name.substr(0, name.size() - removed));
    readme += ".readme";
    return readme;
}

}  // namespace vorlix
