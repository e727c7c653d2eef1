#include "transfer/RemotePath.h"

#include <algorithm>

namespace vorlix {

std::string JoinRemotePath(std::string_view parent, std::string_view name) {
    if (name.starts_with('/')) return std::string(name);
    std::string path(parent);
    if (parent != "/" && !parent.ends_with(':')) path += '/';
    path += name;
    return path;
}

std::string ReadmeName(std::string_view name, int cut) {
    const size_t removed = std::min(static_cast<size_t>(std::max(cut, 0)), name.size());
    std::string readme(name.substr(0, name.size() - removed));
    readme += ".readme";
    return readme;
}

}  // namespace vorlix
