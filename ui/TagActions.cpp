#include <string>

#include "listing/FileListView.h"
#include "listing/RowRules.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "ui/FileListActions.h"
#include "ui/MainWindow.h"
#include "ui/Requesters.h"
#include "ui/toolkit/ListView.h"

namespace vorlix {

namespace {

// The pattern field holds 49 characters and its terminator.
constexpr size_t kPatternSize = 50;

}  // namespace

void TagAllRows() {
    // The list view's own select-all: rows it cannot tag (hidden, read-only)
    // stay as they are.
    toolkit::TagAllRows(MainWindowId(), GID_FILELIST, true);
    SetMainWindowState(MainState::RowsTagged);
    UpdateMainTitle();
}

void UntagAllRows() {
    toolkit::TagAllRows(MainWindowId(), GID_FILELIST, false);
    SetMainWindowState(MainState::Connected);
    UpdateMainTitle();
}

void SelectByPattern() {
    std::string pattern;
    if (!StringRequest(pattern, kPatternSize, GetString(MSG_PATTERN_REQUEST_TITLE), GetString(MSG_PATTERN_PROMPT),
                       false))
        return;
    if (!fileList) return;
    // Only tags change: the view takes them without attaching the list again.
    const bool compiled = TagByPattern(*fileList, pattern).has_value();
    ShowDirListTags();
    // A pattern that does not compile tagged nothing: state and title stay.
    if (!compiled) return;
    RefreshMainWindowState();
    UpdateMainTitle();
}

}  // namespace vorlix
