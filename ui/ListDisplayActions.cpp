/*
 * Sorts the file list and switches dot files and the entire recent list in the main window.
 * SortFileList stores the mode, ticks the sort menu items and reorders rows between DetachDirList
 * and ShowDirList; SortByColumnTitle turns a column title click into a sort mode for it.
 */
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
#include "ui/FileListGadget.h"
#include "ui/MainWindow.h"
#include "ui/MenuNumbers.h"

namespace vorlix {

void SortFileList(int mode) {
    sortMode = mode;
    const SortColumn column = SortColumnOf(mode);
    // The menu ticks follow the mode even when no listing is shown.
    SetCommandChecked(MainWindowId(), MenuCommand::SortByName, column == SORT_COLUMN_NAME);
    SetCommandChecked(MainWindowId(), MenuCommand::SortByDate, column == SORT_COLUMN_DATE);
    if (!fileList) return;
    BusyPointerOn();
    DetachDirList();
    if (sessionState.aminetMode) {
        SortAminetList(*fileList, column == SORT_COLUMN_DATE);
    } else {
        // The order a listing read now would have.
        ResortRowsInPlace(*fileList, ListingOrder());
    }
    ShowDirList(false);
    // A resorted listing comes back untagged.
    RefreshMainWindowState();
    BusyPointerOff();
}

// Clicking the current column flips it: name ascending, then reversed, then ascending again;
// another column starts unreversed. Aminet mode and columns with no sort are ignored.
void SortByColumnTitle(int listColumn) {
    const int sortColumn = SortColumnOfListColumn(listColumn);
    if (sessionState.aminetMode || sortColumn < 0) return;
    const auto column = static_cast<SortColumn>(sortColumn);
    const bool again = SortColumnOf(sortMode) == column;
    SortFileList(SortModeOf(column, again && !SortReversedOf(sortMode)));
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
    if (const std::optional<MainState> state = ShowEntireRecent(checked)) SetMainWindowState(*state);
    UpdateMainTitle();
}

}  // namespace vorlix
