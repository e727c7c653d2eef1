#pragma once
// The file list: the directory list the main window's file list view shows,
// and the cache of the directories read during this connection. The view
// lives in a higher layer, which installs its hooks here while it exists.
//
// A list is never freed while the view shows it: detach it (DetachDirList)
// before a cache operation that may free it (storing into a full cache,
// forgetting its path), set `fileList`, then ShowDirList.
#include <cstddef>

#include "listing/DirCache.h"
#include "listing/DirList.h"

namespace vorlix {

// The shown list, normally also in the cache; null for none.
extern DirList* fileList;
extern DirCache dirCache;

// What the view showing `fileList` does for it. Installed (all four) while
// the view exists, removed ({}) when it goes.
struct FileListViewHooks {
    // Shows `list` with the file list's columns, keeping the scroll position
    // or from the first row.
    void (*show)(DirList& list, bool keepPosition) = nullptr;
    // Lets go of whatever it shows.
    void (*detach)() = nullptr;
    // Takes row `index` out of `list` together with the view; false (nothing
    // done) when the view does not show `list`.
    bool (*removeRow)(DirList& list, size_t index) = nullptr;
    // Shows the tags of `list`'s rows as they are now; false (nothing done)
    // when the view does not show `list`.
    bool (*showTags)(DirList& list) = nullptr;
};
void SetFileListViewHooks(const FileListViewHooks& hooks);

// Attaches `fileList` (none when null) with the file list's columns. With
// `resetView` every row is untagged and the view shows the first row;
// without it the view keeps its place. A list that "Clear dir-cache" left
// shown is freed once the view shows another.
void ShowDirList(bool resetView);
// Attaches `fileList` with the first row in view, its tags as they are.
void ShowDirListAtTop();
// Shows the tags of `fileList` after rows were tagged in place; a view that
// does not show it yet gets it attached, keeping its place.
void ShowDirListTags();
// The view lets go of `fileList` while it is being changed.
void DetachDirList();
// Takes row `index` out of `fileList` (and out of the view showing it) and
// frees its entry's texts.
void RemoveFileListRow(size_t index);

// Empties the cache. Without `all` ("Clear dir-cache") the shown list
// stays on screen, no longer cached; with it (connecting, disconnecting) it
// is detached and freed, and `fileList` becomes null.
void ClearDirCache(bool all);

}  // namespace vorlix
