// Assign names to Linux directories.
#include "platform/Assign.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "BuildInfo.h"
#include "platform/RegularFile.h"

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

std::string UpperName(std::string_view name) {
    std::string upper;
    for (char c : name) {
        upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return upper;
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

// Installed means the executable sits in <prefix>/bin, where <prefix> is the
// install data directory without its "share/vorlix"; anything else (the
// build tree, the tests) reads the source tree's data.
std::string DataDirectory() {
    std::string installed = VORLIX_INSTALL_DATA_DIR;
    std::string prefix = installed;
    for (int i = 0; i < 2; ++i) {
        size_t cut = prefix.find_last_of('/');
        prefix.resize(cut == std::string::npos ? 0 : cut);
    }
    std::string executable = RunningExecutable();
    std::string bin = prefix + "/bin/";
    bool inBin = executable.compare(0, bin.size(), bin) == 0 &&
                 executable.find('/', bin.size()) == std::string::npos;
    return inBin ? installed : std::string(VORLIX_SOURCE_DATA_DIR);
}

std::optional<std::string> DownloadDirFromUserDirs(std::string_view fileText,
                                                   std::string_view home) {
    std::optional<std::string> found;
    std::istringstream lines{std::string(fileText)};
    std::string line;
    while (std::getline(lines, line)) {
        constexpr std::string_view kKey = "XDG_DOWNLOAD_DIR=\"";
        if (line.compare(0, kKey.size(), kKey) != 0) {
            continue;
        }
        size_t close = line.find('"', kKey.size());
        if (close == std::string::npos) {
            continue;
        }
        std::string value = line.substr(kKey.size(), close - kKey.size());
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            found = std::string(home) + value.substr(5);
        } else if (!value.empty() && value.front() == '/') {
            found = value;
        }
    }
    return found;
}

std::string DownloadDirectory() {
    if (std::optional<std::string> fromEnvironment = AbsoluteEnvironment("XDG_DOWNLOAD_DIR")) {
        return WithoutTrailingSlashes(*fromEnvironment);
    }
    std::string home = HomeDirectory();
    // A few lines of shell assignments; anything much larger is not that file.
    constexpr size_t kUserDirsLimit = 1024 * 1024;
    std::string text;
    if (ReadRegularFile(XdgConfigHome() + "/user-dirs.dirs", kUserDirsLimit, text).ok()) {
        if (std::optional<std::string> fromFile = DownloadDirFromUserDirs(text, home)) {
            return WithoutTrailingSlashes(*fromFile);
        }
    }
    return WithoutTrailingSlashes(home + "/Downloads");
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
    std::string upper = UpperName(name);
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
