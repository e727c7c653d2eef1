#pragma once
// Assigns: the "NAME:" prefixes of AmigaDOS paths, mapped to Linux
// directories.
//
//   PROGDIR:  shipped data (images, help, catalogs): the source tree's data/
//             when the program runs from a build, <prefix>/share/vorlix when
//             it runs installed. For the settings file it is the config
//             directory instead (ProgDirUse::Settings).
//   ENVARC:   $XDG_CONFIG_HOME/vorlix (default ~/.config/vorlix).
//   T:        a private directory (mode 0700, ours): $XDG_RUNTIME_DIR/vorlix-tmp,
//             else $TMPDIR (or /tmp)/vorlix-tmp-<uid>; created on demand and
//             refused when it is not a directory of ours with mode 0700.
//   RAM:      the user's download directory (XDG_DOWNLOAD_DIR from the
//             environment or user-dirs.dirs, else ~/Downloads).
//   SYS:      the root directory.
//   TBImages: none by default (the toolbar uses the icon theme).
// The environment variable VORLIX_ASSIGN_<NAME> (NAME upper-cased) overrides
// an assign and may define new ones, e.g. VORLIX_ASSIGN_WORK=/home/me/work
// makes "Work:" resolve; an override is used as given, only T: is created
// when missing. Any other name (a volume such as "Work:") resolves to none.
// Names are compared without regard to case, as AmigaDOS does.
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

enum class ProgDirUse {
    Data,      // reading shipped files
    Settings,  // the settings file "PROGDIR:Vorlix.xml"
};

// The directory an assign stands for (no trailing '/'), or none.
std::optional<std::string> AssignDirectory(std::string_view name,
                                           ProgDirUse use = ProgDirUse::Data);

// Turns an AmigaDOS or Linux path into a Linux path:
//   "NAME:rest"       the assign's directory joined with rest (AmigaDOS
//                     joining: "/" components step to the parent);
//   "/abs/path"       unchanged;
//   "relative/path"   unchanged (relative to the current directory).
// A path is "NAME:rest" when it has a ':' before any '/'. None when the
// assign is unknown or T: cannot be made private.
std::optional<std::string> ResolvePath(std::string_view path,
                                       ProgDirUse use = ProgDirUse::Data);
// ResolvePath for the settings file and its siblings.
std::optional<std::string> ResolveSettingsPath(std::string_view path);

// The directories behind the assigns, without the environment overrides.
std::string DataDirectory();
std::string ConfigDirectory();
std::string DownloadDirectory();
// The private temporary directory (created, owner and mode checked), or none.
std::optional<std::string> TempDirectory();

// Creates `path` with mode 0700 when it is missing and checks that it is a
// directory (not a link) owned by the current user with no access for
// others. Returns the path, or none.
std::optional<std::string> EnsurePrivateDirectory(const std::string& path);
// Creates `path` and its missing parents with mode 0700 (for the config
// directory before the settings file is written). True when it exists as a
// directory afterwards.
bool EnsureDirectory(const std::string& path);

}  // namespace vorlix
