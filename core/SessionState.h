#pragma once
// What the session keeps: the connection to its server (with the engine's
// record of the server's session: site name, remote directory, port,
// listing format), and beside it and the shown list (fileList) the site it
// runs on and the names a reconnect needs.
#include <cstddef>
#include <memory>
#include <string>

#include "ftp/ControlConnection.h"
#include "settings/SiteNode.h"

namespace vorlix {

inline constexpr size_t kLastSiteListNameMax = 59;
inline constexpr size_t kLocalDirMax = 255;

struct SessionState {
    // The session's own copy of the site it logged in to, so that a
    // temporary site (an address, a reconnect) may go away meanwhile.
    // Kept after a disconnect until the next successful login; a failed
    // connect leaves it alone.
    std::shared_ptr<SiteNode> currentSite;
    // The site-list entry the copy came from, or none. The entry may have
    // been removed since; it is looked up in the site list when needed.
    SiteId siteListEntry;
    // The site asks to remember its last directory (SaveRemDir); set once
    // the login succeeded, cleared at disconnect and when a connect begins.
    bool saveDirOnDisconnect = false;
    // The site-list entry of the last session that logged in through the
    // site list; empty after one by address. A failed connect keeps it.
    std::string lastSiteListName;
    // The local drawer the main window shows.
    std::string localDir;
    // The shown listing is an Aminet index.
    bool aminetMode = false;
};

extern SessionState sessionState;

// The one connection of the session. The windows and the scripting port do
// not name it: they ask through core/SessionQuery.h.
extern ControlConnection ftpConnection;

}  // namespace vorlix
