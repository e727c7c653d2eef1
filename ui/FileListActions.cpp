// PLACEHOLDER: replaced by the file-list actions branch before it lands.
#include "ui/FileListActions.h"

namespace vorlix {

int transferMode = 0;

void TagAllRows() {}
void UntagAllRows() {}
void SelectByPattern() {}
void PickTransferMode(int) {}
void ClearDirCacheKeepShown() {}
bool DoParent() { return true; }
bool DoReload() { return true; }
bool DoGet() { return true; }
bool DoPut() { return true; }
void ViewFirstTagged(bool) {}
void CreateDirectoryFromMenu() {}
void SortFileList(int) {}
void ShowDotFilesPicked(bool) {}
void ShowEntireRecentPicked(bool) {}

}  // namespace vorlix
