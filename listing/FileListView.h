#pragma once
// The file list: the directory list the main window's file list view shows,
// and the cache of the directories read during this connection. The window
// lives in a higher layer, which names its view here when it opens.
//
// A list is never freed while the view shows it: detach it (DetachDirList)
// before a cache operation that may free it (storing into a full cache,
// forgetting its path), set `fileList`, then ShowDirList.
#include "listing/DirCache.h"
#include "listing/DirList.h"
#include "ui/toolkit/Types.h"

namespace vorlix {

// The shown list, normally also in the cache; null for none.
extern DirList* fileList;
extern DirCache dirCache;

// The list view that shows `fileList`; kNoWindow while there is none.
void SetFileListView(toolkit::WindowId window, toolkit::GadgetId list);

// Attaches `fileList` (none when null) with the file list's columns. With
// `resetView` every row is untagged and the view shows the first row;
// without it the view keeps its place. A list that "Clear dir-cache" left
// shown is freed once the view shows another.
void ShowDirList(bool resetView);
// Attaches `fileList` with the first row in view, its tags as they are.
void ShowDirListAtTop();
// The view lets go of `fileList` while it is being changed.
void DetachDirList();
// Takes row `index` out of `fileList` (and out of the view showing it) and
// frees its entry.
void RemoveFileListRow(size_t index);

// Empties the cache. Without `all` ("Clear dir-cache") the shown list
// stays on screen, no longer cached; with it (connecting, disconnecting) it
// is detached and freed, and `fileList` becomes null.
void ClearDirCache(bool all);

}  // namespace vorlix
