/*
 * Decides where the scripting socket lives, and checks that the folder, the port name and each
 * connecting peer belong to the current user. ScriptPortDirectory names the folder.
 * PrepareScriptPortDirectory creates the folder or accepts an existing one, then judges it through
 * ScriptPortDirectoryUsable and ScriptDirectoryProblem. Names are checked and joined into a socket
 * path that must fit sockaddr_un. ScriptPeerIsUser checks each accepted connection.
 */
#include "arexx/ScriptPortPath.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vorlix {

std::string ScriptPortDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute XDG_RUNTIME_DIR is used. Otherwise the /tmp folder carries the effective
    // uid, so each user gets a folder of their own.
    if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/vorlix";
    return "/tmp/vorlix-" + std::to_string(geteuid());
}

// The checks run in order and only the first failure is reported. The result needs lstat data,
// because stat follows links and would never show S_ISLNK.
std::string ScriptDirectoryProblem(const struct stat& st, uid_t uid) {
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (!S_ISDIR(st.st_mode)) return "it is not a folder";
    if (st.st_uid != uid) return "it belongs to user " + std::to_string(st.st_uid);
    // Any group or other permission bit fails the check; a folder with mode 0750 is reported as
    // "(mode 0750)".
    if ((st.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return std::string("other users have access to it (mode ") + mode + ")";
    }
    return "";
}

bool PrepareScriptPortDirectory(const std::string& dir, std::string& problem) {
    if (mkdir(dir.c_str(), 0700) == 0) {
        // A restrictive umask may have taken our own access away.
        if (chmod(dir.c_str(), 0700) != 0) {
            problem = std::string("cannot set its mode: ") + std::strerror(errno);
            return false;
        }
    } else if (errno != EEXIST) {
        problem = std::string("cannot create it: ") + std::strerror(errno);
        return false;
    }
    return ScriptPortDirectoryUsable(dir, problem);
}

bool ScriptPortDirectoryUsable(const std::string& dir, std::string& problem) {
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    problem = ScriptDirectoryProblem(st, geteuid());
    return problem.empty();
}

bool IsSafeScriptPortName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The two-character view includes the NUL; a plain "/" literal would end before it.
    return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::optional<std::string> ScriptPortSocketPath(const std::string& dir, std::string_view name) {
    std::string path = dir + "/" + std::string(name);
    // sun_path needs room for the terminating NUL.
    if (path.size() >= sizeof(sockaddr_un::sun_path)) return std::nullopt;
    return path;
}

bool ScriptPeerIsUser(int fd, uid_t uid) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    // Any failure of the query counts as a different user.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
    return cred.uid == uid;
}

}  // namespace vorlix
