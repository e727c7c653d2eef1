/*
 * Turns remote names and download targets into local Linux paths. A remote name first becomes a
 * local name through LocalNameFromRemote, is joined to a drawer with AddPart, and is then resolved
 * through its assign and measured against the buffer size. A failing step gives none. The public
 * functions log the refusal under the name the user would recognize, not the resolved path.
 * DownloadTargetPath picks between drawer and file from the shape of the target before any join is
 * made.
 */
#include "transfer/LocalTarget.h"

#include <sys/stat.h>

#include "platform/AmigaPath.h"
#include "platform/Assign.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/LogLine.h"

namespace vorlix {

namespace {

// The size counts the terminator, so a resolved path of exactly `size` characters is refused: with
// kLocalPathSize, 2047 characters fit and 2048 do not.
std::optional<std::string> FittingPath(const std::string& path, size_t size) {
    std::optional<std::string> resolved = ResolvePath(path);
    if (resolved && resolved->size() < size) return resolved;
    return std::nullopt;
}

std::optional<std::string> LoggedRefusal(std::string_view shownName) {
    const std::string name(shownName);
    LogLine(FormatText(GetString(MSG_LOCAL_PATH_REFUSED), name.c_str()));
    return std::nullopt;
}

bool IsDirectory(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::optional<std::string> LocalNameFor(std::string_view remoteName) {
    std::optional<std::string> name = LocalNameFromRemote(remoteName);
    if (!name) {
        const std::string shown(remoteName);
        LogLine(FormatText(GetString(MSG_LOCAL_NAME_REFUSED), shown.c_str()));
    }
    return name;
}

std::optional<std::string> JoinLocalPath(std::string_view drawer, std::string_view name, size_t size) {
    std::string path(drawer);
    if (!AddPart(path, name, size)) return std::nullopt;
    return FittingPath(path, size);
}

std::optional<std::string> LocalPathIn(std::string_view drawer, std::string_view name, size_t size) {
    std::optional<std::string> path = JoinLocalPath(drawer, name, size);
    return path ? path : LoggedRefusal(name);
}

std::optional<std::string> DownloadTargetPath(std::string_view remoteName, const char* target,
                                              std::string_view localDir) {
    // Every drawer case checks the remote name with LocalNameFor before joining, so a refused name
    // is logged once and nothing is joined.
    auto inDrawer = [remoteName](std::string_view drawer) -> std::optional<std::string> {
        const std::optional<std::string> name = LocalNameFor(remoteName);
        if (!name) return std::nullopt;
        return LocalPathIn(drawer, *name);
    };
    if (target == nullptr) return inDrawer(localDir);
    const std::string_view t(target);
    // A trailing '/' or ':' marks a drawer even if it does not exist yet: "RAM:" gives RAM: joined
    // with the local name.
    if (t.ends_with('/') || t.ends_with(':')) return inDrawer(t);
    if (const std::optional<std::string> resolved = ResolvePath(t); resolved && IsDirectory(*resolved))
        return inDrawer(t);
    // Any other target with a separator is the file itself, taken as written once it resolves and
    // fits.
    if (t.find_first_of("/:") != std::string_view::npos) {
        std::optional<std::string> path = FittingPath(std::string(t), kLocalPathSize);
        return path ? path : LoggedRefusal(t);
    }
    // A bare target goes into the local drawer under its own text, without passing through
    // LocalNameFor.
    return LocalPathIn(localDir, t);
}

}  // namespace vorlix
