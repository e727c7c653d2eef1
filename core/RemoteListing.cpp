#include "core/RemoteListing.h"

#include <memory>

#include "core/ServicePort.h"
#include "ftp/RemoteSession.h"
#include "listing/FileListView.h"
#include "listing/ReadDirectory.h"
#include "settings/Settings.h"
#include "settings/SortMode.h"

namespace vorlix {

SortOrder ListingOrder() {
    return SortOrder{.mode = sortMode,
                     .newestFirst = false,
                     .ignoreCase = settings.IgnoreCase,
                     .today = StartDay{.year = startupYear, .month = startupMonth}};
}

bool ShowCurrentRemoteDir() {
    bool listed = true;
    if (DirList* cached = dirCache.Lookup(remoteSession.remoteDir)) {
        fileList = cached;
    } else if (std::unique_ptr<DirList> list = ReadDirectory(remoteSession.osType, ListingOrder(), settings.MaxListingEntries)) {
        // Storing may free the shown list when the cache is full.
        DetachDirList();
        DirList* shown = list.get();
        dirCache.Store(std::move(list), remoteSession.remoteDir);
        fileList = shown;
    } else {
        listed = false;
    }
    ShowDirList(true);
    return listed;
}

}  // namespace vorlix
