// Keys and the mouse wheel of the main window, seen before the toolkit.
#include "core/Operation.h"
#include "core/SessionWindowHooks.h"
#include "listing/FileListView.h"
#include "ui/MainWindow.h"
#include "ui/OpenListEntry.h"
#include "ui/toolkit/ListView.h"

namespace vorlix {

namespace {

namespace tk = toolkit;

constexpr int kFileListLinesPerNotch = 3;
constexpr int kLogLinesPerNotch = 1;

void ScrollFileList(tk::ScrollStep step, int count = 1) { tk::ScrollList(MainWindowId(), GID_FILELIST, step, count); }

bool Wheel(const tk::RawInput& input) {
    const bool overLog = input.underPointer == GID_LOG;
    const tk::GadgetId list = overLog ? GID_LOG : GID_FILELIST;
    const int notches = input.wheelNotches < 0 ? -input.wheelNotches : input.wheelNotches;
    const int lines = notches * (overLog ? kLogLinesPerNotch : kFileListLinesPerNotch);
    tk::ScrollList(MainWindowId(), list, input.wheelNotches < 0 ? tk::ScrollStep::LineUp : tk::ScrollStep::LineDown,
                   lines);
    return true;
}

// Return on the file list opens the row last clicked, as a double-click
// would; a row the user untagged since is left alone.
void OpenCurrentRow() {
    if (!fileList || lastClickedRow < 0) return;
    const auto row = static_cast<size_t>(lastClickedRow);
    if (row < fileList->rows.size() && fileList->rows[row].tagged) OpenListEntry(row);
}

}  // namespace

bool MainWindowKeyHook(const tk::RawInput& input) {
    switch (input.key) {
        case tk::RawKey::None:
            return input.wheelNotches != 0 && Wheel(input);
        case tk::RawKey::PageUp: ScrollFileList(tk::ScrollStep::PageUp); return true;
        case tk::RawKey::PageDown: ScrollFileList(tk::ScrollStep::PageDown); return true;
        case tk::RawKey::CursorUp: ScrollFileList(tk::ScrollStep::LineUp); return true;
        case tk::RawKey::CursorDown: ScrollFileList(tk::ScrollStep::LineDown); return true;
        case tk::RawKey::Home:
        case tk::RawKey::End:
            // A text field keeps its own Home and End (start and end of line).
            if (input.inTextField) return false;
            ScrollFileList(input.key == tk::RawKey::Home ? tk::ScrollStep::Top : tk::ScrollStep::Bottom);
            return true;
        case tk::RawKey::Help:
            SessionShowHelp("MAINWINDOW");
            return true;
        case tk::RawKey::Return:
            // Elsewhere Return belongs to the focused gadget (a field's entry).
            if (input.focused != GID_FILELIST) return false;
            RunOperation(OpenCurrentRow);
            return true;
        case tk::RawKey::CursorLeft:
        case tk::RawKey::CursorRight:
        case tk::RawKey::Escape:
            return false;
    }
    return false;
}

}  // namespace vorlix
