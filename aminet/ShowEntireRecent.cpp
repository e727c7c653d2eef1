/*
 * Switches which rows of the shown index are visible, with the list detached from the view while
 * its rows change and shown again from the top. Turning the switch on drops the message row;
 * turning it off hides and untags old or pattern-hidden rows.
 */
#include "aminet/ShowEntireRecent.h"

#include <algorithm>

#include "aminet/AminetList.h"
#include "listing/FileListView.h"
#include "settings/Settings.h"

namespace vorlix {

namespace {

void ShowAll(DirList& list) {
    // Dropped before unhiding, or it would show among the entries.
    if (!list.rows.empty() && IsMessageRow(list.rows.back())) list.rows.pop_back();
    for (ListRow& row : list.rows) row.hidden = false;
}

bool ShownWhenOnlyNew(const DirEntry& entry) {
    // New and not matched by the hide pattern.
    return (entry.adtFlags & (ADT_NEW | ADT_HIDDEN_BY_PATTERN)) == ADT_NEW;
}

void ShowOnlyNew(DirList& list) {
    for (size_t i = 0; i < list.rows.size(); ++i) {
        const DirEntry* entry = list.Entry(i);
        if (entry == nullptr || ShownWhenOnlyNew(*entry)) continue;
        list.rows[i].hidden = true;
        list.rows[i].tagged = false;
    }
    AppendMessageRowIfNoneVisible(list);
}

}  // namespace

std::optional<MainState> ShowEntireRecent(bool on) {
    settings.ShowAllADTFiles = on;
    if (fileList == nullptr) return std::nullopt;
    DetachDirList();
    if (on) {
        ShowAll(*fileList);
    } else {
        ShowOnlyNew(*fileList);
    }
    ShowDirListAtTop();
    if (on) return std::nullopt;
    const bool tagged = std::any_of(fileList->rows.begin(), fileList->rows.end(),
                                    [](const ListRow& row) { return row.tagged; });
    return tagged ? MainState::RowsTagged : MainState::Connected;
}

}  // namespace vorlix
