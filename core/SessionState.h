#pragma once
// What the session keeps beside the engine's remoteSession (site name,
// remote directory, port, listing format) and the shown list (fileList):
// the site it runs on and the names a reconnect needs.
#include <cstddef>
#include <memory>
#include <string>

#include "settings/SiteNode.h"

namespace vorlix {

inline constexpr size_t kLastSiteListNameMax = 59;
inline constexpr size_t kLocalDirMax = 255;

struct SessionState {
    // The session's own copy of the site it connected to, so that a
    // temporary site (an address, a reconnect) may go away meanwhile.
    // Kept after a disconnect until the next connect.
    std::shared_ptr<SiteNode> currentSite;
    // The site-list entry the copy came from, or null. The entry may have
    // been removed since; it is only used after checking that it is still
    // in the site list.
    const SiteNode* siteListEntry = nullptr;
    // The site asks to remember its last directory (SaveRemDir); set at
    // connect, cleared at disconnect.
    bool saveDirOnDisconnect = false;
    // The site-list entry of the last connect through the site list; empty
    // after a connect by address.
    std::string lastSiteListName;
    // The local drawer the main window shows.
    std::string localDir;
    // The shown listing is an Aminet index.
    bool aminetMode = false;
};

extern SessionState sessionState;

}  // namespace vorlix
