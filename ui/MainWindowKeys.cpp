// Keys and the mouse wheel of the main window, seen before the toolkit.
#include "core/Operation.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "core/SessionWindowHooks.h"
#include "listing/FileListView.h"
#include "ui/FileListActions.h"
#include "ui/MainWindow.h"
#include "ui/OpenListEntry.h"
#include "ui/RemoteEntryActions.h"
#include "ui/toolkit/ListView.h"

namespace vorlix {

namespace {

namespace tk = toolkit;

constexpr int kFileListLinesPerNotch = 3;
constexpr int kLogLinesPerNotch = 1;

bool Wheel(const tk::RawInput& input) {
    const bool overLog = input.underPointer == GID_LOG;
    const tk::GadgetId list = overLog ? GID_LOG : GID_FILELIST;
    const int notches = input.wheelNotches < 0 ? -input.wheelNotches : input.wheelNotches;
    const int lines = notches * (overLog ? kLogLinesPerNotch : kFileListLinesPerNotch);
    tk::ScrollList(MainWindowId(), list, input.wheelNotches < 0 ? tk::ScrollStep::LineUp : tk::ScrollStep::LineDown,
                   lines);
    return true;
}

void MoveCurrent(tk::ScrollStep step) { tk::MoveCurrentRow(MainWindowId(), GID_FILELIST, step); }

// The row the keys act on, while the view shows the session's listing
// (not the welcome list); -1 otherwise.
int CurrentListingRow() {
    if (!fileList || tk::AttachedRows(MainWindowId(), GID_FILELIST) != &fileList->rows) return -1;
    const int row = tk::CurrentRow(MainWindowId(), GID_FILELIST);
    return row >= 0 && static_cast<size_t>(row) < fileList->rows.size() ? row : -1;
}

bool ListingShown() { return fileList && !fileList->rows.empty() && CurrentListingRow() >= 0; }

bool AnyTagged() {
    for (const tk::ListRow& row : fileList->rows)
        if (row.tagged) return true;
    return false;
}

void ToggleCurrentTag() {
    const int row = CurrentListingRow();
    if (row < 0) return;
    tk::ListRow& current = fileList->rows[static_cast<size_t>(row)];
    current.tagged = !current.tagged;
    tk::ShowRowTags(MainWindowId(), GID_FILELIST);
    // As a click does: the state follows the tags.
    SetMainWindowState(AnyTagged() ? MainState::RowsTagged : MainState::Connected);
}

// Return opens the current row, as a double-click on it would: a file is
// downloaded with the other tagged rows, so it is tagged first.
void OpenCurrentRow() {
    const int row = CurrentListingRow();
    if (row < 0) return;
    if (!fileList->rows[static_cast<size_t>(row)].tagged) ToggleCurrentTag();
    OpenListEntry(static_cast<size_t>(row));
}

// Rename and Delete act on the tagged rows; with none tagged, on the
// current one, which is tagged so the user sees what is meant.
bool TagCurrentWhenNoneTagged() {
    if (!ListingShown()) return false;
    if (!AnyTagged()) ToggleCurrentTag();
    return true;
}

// Also from an empty directory, which has no row to act on.
void GoToParent() {
    if (fileList && SessionConnected() && !sessionState.aminetMode) DoParent();
}

void ReloadShown() {
    if (SessionConnected()) DoReload();
}

void RenameCurrent() {
    if (SessionConnected() && TagCurrentWhenNoneTagged()) RenameRemote();
}

void DeleteCurrent() {
    if (SessionConnected() && TagCurrentWhenNoneTagged()) DeleteRemote();
}

// The keys of the file list itself; false leaves the key to the gadget
// that has the focus.
bool FileListKey(const tk::RawInput& input) {
    if (input.focused != GID_FILELIST) return false;
    switch (input.key) {
        case tk::RawKey::Return: RunOperation(OpenCurrentRow); return true;
        case tk::RawKey::Space: ToggleCurrentTag(); return true;
        case tk::RawKey::Backspace: RunOperation(GoToParent); return true;
        case tk::RawKey::CursorUp:
            if (!input.alt) return false;
            RunOperation(GoToParent);
            return true;
        case tk::RawKey::F2: RunOperation(RenameCurrent); return true;
        case tk::RawKey::Delete: RunOperation(DeleteCurrent); return true;
        case tk::RawKey::LetterA:
            if (!input.ctrl) return false;
            if (ListingShown()) TagAllRows();
            return true;
        default: return false;
    }
}

}  // namespace

bool MainWindowKeyHook(const tk::RawInput& input) {
    if (FileListKey(input)) return true;
    switch (input.key) {
        case tk::RawKey::None:
            return input.wheelNotches != 0 && Wheel(input);
        // The cursor and paging keys move the file list's current row from
        // anywhere in the window.
        case tk::RawKey::PageUp: MoveCurrent(tk::ScrollStep::PageUp); return true;
        case tk::RawKey::PageDown: MoveCurrent(tk::ScrollStep::PageDown); return true;
        case tk::RawKey::CursorUp: MoveCurrent(tk::ScrollStep::LineUp); return true;
        case tk::RawKey::CursorDown: MoveCurrent(tk::ScrollStep::LineDown); return true;
        case tk::RawKey::Home:
        case tk::RawKey::End:
            // A text field keeps its own Home and End (start and end of line).
            if (input.inTextField) return false;
            MoveCurrent(input.key == tk::RawKey::Home ? tk::ScrollStep::Top : tk::ScrollStep::Bottom);
            return true;
        case tk::RawKey::Help:
            SessionShowHelp("MAINWINDOW");
            return true;
        case tk::RawKey::F5:
            RunOperation(ReloadShown);
            return true;
        default:
            // Elsewhere Return, Space and the editing keys belong to the
            // focused gadget (a field's entry).
            return false;
    }
}

}  // namespace vorlix
