#pragma once
// Changing and learning the remote directory.
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

class ControlConnection;

enum class [[nodiscard]] ChangeDirResult : uint8_t {
    Done = 0,    // done, or nothing to do
    Failed = 1,  // failed, or the connection timed out
    NotADirectory = 20,  // the server said the name is no directory
};

// Probes the connection, changes to `dir` (".." the parent, "." stays) and
// stores the directory the server then reports in the connection's remote.remoteDir.
// For the parent, CDUP, XCUP and "CWD .." are tried in turn and the one that
// worked is used first from then on.
ChangeDirResult ChangeRemoteDir(ControlConnection& connection, std::string_view dir);

// The server's current directory by PWD (XPWD where PWD is unknown); empty
// when the server does not tell (a reply that names none is logged).
std::string ReportedRemoteDir(ControlConnection& connection);

}  // namespace vorlix
