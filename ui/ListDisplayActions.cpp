#include <memory>
#include <new>

#include "aminet/AminetOrder.h"
#include "aminet/ShowEntireRecent.h"
#include "core/RemoteListing.h"
#include "core/SessionState.h"
#include "listing/FileListView.h"
#include "listing/ListOrder.h"
#include "listing/RowRules.h"
#include "settings/Settings.h"
#include "settings/SortMode.h"
#include "ui/FileListActions.h"
#include "ui/MainWindow.h"
#include "ui/MenuNumbers.h"
#include "ui/toolkit/Menus.h"

namespace vorlix {

namespace {

// Puts the rows of `list` in `order` as fresh, untagged rows. The list
// itself stays where it is, so the cache (or whoever owns it) keeps it.
void ResortRowsInPlace(DirList& list, const SortOrder& order) {
    std::unique_ptr<DirList> sorted;
    try {
        sorted = std::make_unique<DirList>();
    } catch (const std::bad_alloc&) {
        return;  // left in its old order
    }
    sorted->rows = std::move(list.rows);
    sorted = ResortList(std::move(sorted), order);
    list.rows = std::move(sorted->rows);
}

}  // namespace

void SortFileList(int order) {
    sortMode = order;
    toolkit::SetMenuChecked(MainWindowId(), menu_numbers::kByName, order == SORT_BY_NAME);
    toolkit::SetMenuChecked(MainWindowId(), menu_numbers::kByDate, order == SORT_BY_DATE);
    if (!fileList) return;
    BusyPointerOn();
    DetachDirList();
    if (sessionState.aminetMode) {
        SortAminetList(*fileList, order == SORT_BY_DATE);
    } else {
        SortOrder sortOrder = ListingOrder();
        sortOrder.newestFirst = order == SORT_BY_DATE;
        ResortRowsInPlace(*fileList, sortOrder);
    }
    ShowDirList(false);
    // A resorted listing comes back untagged.
    RefreshMainWindowState();
    BusyPointerOff();
}

void ShowDotFilesPicked(bool checked) {
    settings.Showdotfiles = checked;
    if (fileList) {
        DetachDirList();
        ApplyDotFileSwitch(*fileList, checked);
        ShowDirList(false);
    }
    if (!checked) RefreshMainWindowState();
}

void ShowEntireRecentPicked(bool checked) {
    if (const std::optional<int> state = ShowEntireRecent(checked)) SetMainWindowState(*state);
    UpdateMainTitle();
}

}  // namespace vorlix
