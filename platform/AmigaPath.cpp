// AmigaDOS path joining and the local-name rule.
#include "platform/AmigaPath.h"

namespace vorlix {

namespace {

bool IsLinuxPath(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

// Drops the last component of an AmigaDOS drawer path; false when there is
// none to drop (an empty path or a bare volume).
bool DropLastComponent(std::string& path) {
    std::string trimmed = path;
    if (!trimmed.empty() && trimmed.back() == '/') {
        trimmed.pop_back();  // "a/b/" is the drawer "a/b"
    }
    if (trimmed.empty() || trimmed.back() == ':') {
        return false;
    }
    size_t cut = trimmed.find_last_of("/:");
    if (cut == std::string::npos) {
        trimmed.clear();
    } else {
        trimmed.resize(trimmed[cut] == ':' ? cut + 1 : cut);
    }
    path = std::move(trimmed);
    return true;
}

}  // namespace

std::string AddPart(std::string_view dir, std::string_view file) {
    if (file.find(':') != std::string_view::npos) {
        return std::string(file);
    }
    std::string joined(dir);
    if (IsLinuxPath(dir)) {
        if (IsLinuxPath(file)) {
            return std::string(file);
        }
    } else {
        while (!file.empty() && file.front() == '/' && DropLastComponent(joined)) {
            file.remove_prefix(1);
        }
    }
    if (file.empty()) {
        return joined;
    }
    if (!joined.empty() && joined.back() != ':' && joined.back() != '/') {
        joined += '/';
    }
    joined += file;
    return joined;
}

bool AddPart(std::string& dir, std::string_view file, size_t size) {
    std::string joined = AddPart(dir, file);
    if (joined.size() >= size) {
        return false;
    }
    dir = std::move(joined);
    return true;
}

std::string_view FilePart(std::string_view path) {
    size_t cut = path.find_last_of("/:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string_view PathPart(std::string_view path) {
    size_t cut = path.find_last_of("/:");
    if (cut == std::string_view::npos) {
        return {};
    }
    if (path[cut] == ':' || cut == 0) {
        return path.substr(0, cut + 1);  // keep the volume, or the Linux root
    }
    return path.substr(0, cut);
}

std::optional<std::string> LocalNameFromRemote(std::string_view remoteName) {
    std::string_view name = FilePart(remoteName);
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    return std::string(name);
}

}  // namespace vorlix
