#pragma once
// The user's actions on the main window's file list and on the current
// remote directory. The menus, the toolbar, the Drawer field and dropped
// files reach them; the caller checks an action's precondition first, the
// actions themselves do not.
namespace vorlix {

// 0 binary, 1 ASCII: the mode of every transfer the window starts.
extern int transferMode;

void TagAllRows();
void UntagAllRows();
// Asks for an AmigaDOS pattern and tags the visible rows whose names match.
void SelectByPattern();
// "Binary" (0) or "ASCII" (1); picking the current mode changes nothing.
void PickTransferMode(int mode);
// "Clear dir-cache": the shown list stays on screen, no longer cached.
void ClearDirCacheKeepShown();
bool DoParent();
// Reads the session's current remote directory again.
bool DoReload();
// Changes to the directory typed into the Drawer field and reads it.
bool DoDrawerField();
bool DoGet();
bool DoPut();
// The first tagged row: the file itself, or its Aminet readme.
void ViewFirstTagged(bool readme);
// "Create directory" of the menu: asks a name, MKD, and a reload unless
// the server refused.
void CreateDirectoryFromMenu();
// Sorts by a stored sort mode (settings/SortMode.h): "by name" is 0, "by
// date" 1; also when already current.
void SortFileList(int mode);
// A click on the title of list column `listColumn` (name, size or date):
// sorts by it, or the other way round when it already sorts the list.
void SortByColumnTitle(int listColumn);
// The two filters, with the check mark's state after the pick flipped it.
void ShowDotFilesPicked(bool checked);
void ShowEntireRecentPicked(bool checked);

}  // namespace vorlix
