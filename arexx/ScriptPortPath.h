#pragma once
// Where the scripting port's socket lives and who may use it. Shared by the
// port and by vorlixctl, so both agree on the place and on the checks.
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// $XDG_RUNTIME_DIR/vorlix, or /tmp/vorlix-<uid> when XDG_RUNTIME_DIR is
// unset or not an absolute path.
std::string ScriptPortDirectory();

// The directory holds sockets that accept commands, so it must be a real
// directory (not a link) of `uid` that nobody else can enter. Returns what
// is wrong with it for a message ("it belongs to user 0"), "" when safe.
std::string ScriptDirectoryProblem(const struct stat& st, uid_t uid);

// Creates the directory with mode 0700 when it is missing; false, with what
// is wrong in `problem`, when it cannot be made or an existing one is not
// safe.
bool PrepareScriptPortDirectory(const std::string& dir, std::string& problem);
// True when the directory exists and is safe; does not create it.
bool ScriptPortDirectoryUsable(const std::string& dir, std::string& problem);

// A port name becomes a file name in that directory: it must not be able
// to name anything else.
bool IsSafeScriptPortName(std::string_view name);

// The socket's path; none when it does not fit a socket address.
std::optional<std::string> ScriptPortSocketPath(const std::string& dir, std::string_view name);

// True when the other end of the connected local socket `fd` runs as `uid`.
bool ScriptPeerIsUser(int fd, uid_t uid);

}  // namespace vorlix
