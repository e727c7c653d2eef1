// Assign names to Linux directories.
#include "platform/Assign.h"

#include <glib.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/AsciiText.h"

#include "BuildInfo.h"

namespace vorlix {

namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

// XDG variables count only when they hold an absolute path.
std::optional<std::string> AbsoluteEnvironment(const char* name) {
    std::string_view value = Environment(name);
    if (value.empty() || value.front() != '/') {
        return std::nullopt;
    }
    return std::string(value);
}

std::string HomeDirectory() {
    if (std::optional<std::string> home = AbsoluteEnvironment("HOME")) {
        return *home;
    }
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return entry->pw_dir;
    }
    return "/";
}

std::string XdgConfigHome() {
    return AbsoluteEnvironment("XDG_CONFIG_HOME").value_or(HomeDirectory() + "/.config");
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// VORLIX_ASSIGN_<NAME>; only names that can be part of a variable name.
std::optional<std::string> AssignOverride(const std::string& upperName) {
    for (char c : upperName) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) {
            return std::nullopt;
        }
    }
    std::string variable = "VORLIX_ASSIGN_" + upperName;
    std::string_view value = Environment(variable.c_str());
    if (value.empty()) {
        return std::nullopt;
    }
    return WithoutTrailingSlashes(std::string(value));
}

std::string RunningExecutable() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) {
        return {};
    }
    return std::string(buffer, static_cast<size_t>(length));
}

// An AmigaDOS path relative to a drawer, in Linux form: an empty component
// (a leading '/' or "a//b") is the parent.
std::string RelativeAmigaToLinux(std::string_view rest) {
    std::string linux;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string_view::npos) {
            end = rest.size();
            if (start == end) {
                break;  // nothing after the last '/'
            }
        }
        std::string_view component = rest.substr(start, end - start);
        if (!linux.empty()) {
            linux += '/';
        }
        linux += component.empty() ? std::string_view("..") : component;
        start = end + 1;
    }
    return linux;
}

}  // namespace

std::string ConfigDirectory() {
    return XdgConfigHome() + "/vorlix";
}

// The data sit where the installation put them relative to the executable
// (<prefix>/bin/vorlix reads <prefix>/share/vorlix, wherever the prefix was
// moved). Programs run from the build tree, tests among them, read the copy
// the build stages.
std::string DataDirectory() {
    const std::string executable = RunningExecutable();
    const size_t slash = executable.find_last_of('/');
    if (slash != std::string::npos) {
        const std::string beside = executable.substr(0, slash + 1) + VORLIX_BIN_TO_DATA_DIR;
        char resolved[PATH_MAX];
        struct stat st {};
        if (realpath(beside.c_str(), resolved) != nullptr && stat(resolved, &st) == 0 && S_ISDIR(st.st_mode))
            return resolved;
    }
    return VORLIX_BUILD_DATA_DIR;
}

std::string DownloadDirectory() {
    if (std::optional<std::string> fromEnvironment = AbsoluteEnvironment("XDG_DOWNLOAD_DIR")) {
        return WithoutTrailingSlashes(*fromEnvironment);
    }
    // GLib reads user-dirs.dirs the way the rest of the desktop does, but
    // with a blocking open: a FIFO in its place must not hang the program.
    struct stat st {};
    const std::string userDirs = XdgConfigHome() + "/user-dirs.dirs";
    const bool readable = stat(userDirs.c_str(), &st) != 0 || S_ISREG(st.st_mode);
    if (const char* special = readable ? g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD) : nullptr;
        special != nullptr && special[0] == '/') {
        return WithoutTrailingSlashes(special);
    }
    return WithoutTrailingSlashes(HomeDirectory() + "/Downloads");
}

std::optional<std::string> EnsurePrivateDirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0) {
        // The umask may have taken bits away; we want exactly 0700.
        if (chmod(path.c_str(), 0700) != 0) {
            return std::nullopt;
        }
    } else if (errno != EEXIST) {
        return std::nullopt;
    }
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 0777) != 0700) {
        return std::nullopt;
    }
    return path;
}

bool EnsureDirectory(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> TempDirectory() {
    if (std::optional<std::string> runtime = AbsoluteEnvironment("XDG_RUNTIME_DIR")) {
        return EnsurePrivateDirectory(WithoutTrailingSlashes(*runtime) + "/vorlix-tmp");
    }
    std::string base = AbsoluteEnvironment("TMPDIR").value_or("/tmp");
    return EnsurePrivateDirectory(WithoutTrailingSlashes(base) + "/vorlix-tmp-" +
                                  std::to_string(getuid()));
}

std::optional<std::string> AssignDirectory(std::string_view name, ProgDirUse use) {
    if (name.empty()) {
        return std::nullopt;
    }
    std::string upper = UpperAscii(name);
    if (std::optional<std::string> overridden = AssignOverride(upper)) {
        if (upper == "T") {
            // Whoever points T: somewhere chose that place; just make it exist.
            EnsureDirectory(*overridden);
        }
        return overridden;
    }
    if (upper == "PROGDIR") {
        return use == ProgDirUse::Settings ? ConfigDirectory() : DataDirectory();
    }
    if (upper == "ENVARC") {
        return ConfigDirectory();
    }
    if (upper == "T") {
        return TempDirectory();
    }
    if (upper == "RAM") {
        return DownloadDirectory();
    }
    if (upper == "SYS") {
        return std::string("/");
    }
    return std::nullopt;  // TBImages and every volume name
}

std::optional<std::string> ResolvePath(std::string_view path, ProgDirUse use) {
    size_t colon = path.find(':');
    size_t slash = path.find('/');
    bool hasAssign = colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash);
    if (!hasAssign) {
        return std::string(path);
    }
    std::optional<std::string> directory = AssignDirectory(path.substr(0, colon), use);
    if (!directory) {
        return std::nullopt;
    }
    std::string rest = RelativeAmigaToLinux(path.substr(colon + 1));
    if (rest.empty()) {
        return directory;
    }
    if (directory->back() != '/') {
        *directory += '/';
    }
    return *directory + rest;
}

std::optional<std::string> ResolveSettingsPath(std::string_view path) {
    return ResolvePath(path, ProgDirUse::Settings);
}

}  // namespace vorlix
