#pragma once
// Changing and learning the remote directory.
#include <string>
#include <string_view>

namespace vorlix {

class ControlConnection;

enum ChangeDirResult : int {
    CHANGE_DIR_DONE = 0,    // done, or nothing to do
    CHANGE_DIR_FAILED = 1,  // failed, or the connection timed out
    CHANGE_DIR_NOT_A_DIRECTORY = 20,
};

// Probes the connection, changes to `dir` (".." the parent, "." stays) and
// stores the directory the server then reports in the connection's remote.remoteDir.
// For the parent, CDUP, XCUP and "CWD .." are tried in turn and the one that
// worked is used first from then on.
int ChangeRemoteDir(ControlConnection& connection, std::string_view dir);

// The server's current directory by PWD (XPWD where PWD is unknown); empty
// when the server does not tell (a reply that names none is logged).
std::string ReportedRemoteDir(ControlConnection& connection);

}  // namespace vorlix
