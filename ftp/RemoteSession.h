#pragma once
// What the engine keeps about the session it serves: the names the main
// window shows and the way up to the parent directory that worked last.
// Each connection holds one (ControlConnection::remote); the session layer
// above reads it and owns the rest of the session.
#include <cstddef>
#include <string>

namespace vorlix {

inline constexpr size_t kSiteNameMax = 49;
inline constexpr size_t kRemoteDirMax = 2048;

enum CdupMethod : int {
    CDUP_UNKNOWN = -1,
    CDUP_CDUP = 0,
    CDUP_XCUP = 1,
    CDUP_CWD_DOTDOT = 2,
};

struct RemoteSession {
    std::string siteName;   // at most kSiteNameMax characters
    std::string remoteDir;  // as the server last reported it
    int cdupMethod = CDUP_UNKNOWN;
    int currentPort = 0;  // port of the running session's site
    int osType = 0;       // listing format: 0 UNIX, 1 VMS, 2 DOS
};

}  // namespace vorlix
