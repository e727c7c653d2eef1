#include "transfer/LocalLinks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/LogLine.h"

namespace vorlix {

namespace {

namespace fs = std::filesystem;

// As the system gives up on a chain of links.
constexpr int kMaxLinkHops = 40;

bool IsLink(const std::string& path) {
    struct stat st{};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<std::string> ReadLink(const std::string& path) {
    std::string target(4096, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) return std::nullopt;
    target.resize(static_cast<size_t>(n));
    return target;
}

// Where the link `path` finally leads, with every link on the way worked
// out, also when its end does not exist yet (a new file is created there).
// None for a chain that does not end.
std::optional<std::string> LinkEnd(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        if (!IsLink(path)) {
            std::error_code error;
            const fs::path end = fs::weakly_canonical(path, error);
            if (error) return std::nullopt;
            return end.string();
        }
        const std::optional<std::string> target = ReadLink(path);
        if (!target) return std::nullopt;
        path = target->starts_with('/') ? *target : (fs::path(path).parent_path() / *target).string();
    }
    return std::nullopt;
}

bool Inside(const std::string& drawer, const std::string& path) {
    std::error_code error;
    std::string root = fs::weakly_canonical(drawer, error).string();
    if (error) return false;
    if (!root.ends_with('/')) root += '/';
    return path.starts_with(root);
}

}  // namespace

LocalWrite CheckLocalLink(const TransferContext& context, const std::string& drawer, const std::string& path) {
    if (!IsLink(path)) return {true, path};
    const std::optional<std::string> end = LinkEnd(path);
    if (end && Inside(drawer, *end)) return {true, *end};
    const std::string shown = end ? *end : ReadLink(path).value_or("?");
    if (!context.quiet && AskChoice(FormatText(GetString(MSG_LOCAL_LINK_OUTSIDE), path.c_str(), shown.c_str()),
                                    GetString(MSG_LOCAL_LINK_BUTTONS)) == 1)
        return {true, end.value_or(path)};
    LogLine(FormatText(GetString(MSG_LOCAL_LINK_SKIPPED), path.c_str(), shown.c_str()));
    return {false, path};
}

}  // namespace vorlix
