/*
 * Keeps logList and the rows the log view shows in step, one row per line. While the view is
 * attached, rows change through the toolkit so it redraws; otherwise logRows is changed directly
 * and shown when next attached.
 */
#include "ui/LogList.h"

#include "platform/LogLine.h"
#include "platform/TerminalText.h"
#include "settings/Settings.h"
#include "ui/toolkit/ListView.h"

namespace vorlix {

std::deque<std::string> logList;

namespace {

// The rows the view shows: one read-only cell per line of logList.
toolkit::RowList logRows;
toolkit::WindowId viewWindow = toolkit::kNoWindow;
toolkit::GadgetId viewGadget = -1;

// Attached only while the gadget shows logRows, so another list in the gadget is left alone.
bool ViewAttached() {
    return viewWindow != toolkit::kNoWindow && toolkit::AttachedRows(viewWindow, viewGadget) == &logRows;
}

// A log line often quotes the server (replies, names): its control bytes
// are shown written out, one line a row.
toolkit::ListRow MakeRow(std::string_view line) {
    toolkit::ListRow row;
    row.cells.emplace_back();
    row.cells.back().text = ShowControlBytes(line, false);
    row.readOnly = true;
    return row;
}

void ShowListEnd() {
    toolkit::AttachOptions options;
    options.showLast = true;
    toolkit::AttachList(viewWindow, viewGadget, &logRows, {toolkit::ListColumn{}}, options);
}

}  // namespace

void AppendLogRow(std::string_view line) {
    // LogLines of zero or less gives a limit of 0: each append then drops the oldest, keeping one
    // line. With LogLines 3 and three lines held, one is dropped and one added, still three.
    const size_t limit = settings.LogLines > 0 ? static_cast<size_t>(settings.LogLines) : 0;
    const bool attached = ViewAttached();
    if (!logList.empty() && logList.size() >= limit) {
        logList.pop_front();
        if (attached) {
            toolkit::RemoveRow(viewWindow, viewGadget, 0);
        } else {
            logRows.erase(logRows.begin());
        }
    }
    logList.emplace_back(line);
    if (attached) {
        toolkit::AppendRow(viewWindow, viewGadget, MakeRow(line));
        toolkit::ScrollList(viewWindow, viewGadget, toolkit::ScrollStep::Bottom);
    } else {
        logRows.push_back(MakeRow(line));
    }
}

void InstallLogSink() {
    SetLogSink([](std::string_view line) {
        // The Log setting is checked at each line, so switching it takes effect without
        // reinstalling.
        if (settings.Log) AppendLogRow(line);
    });
}

void ClearLog() {
    const bool attached = ViewAttached();
    // Detached before emptying so the view never holds rows being cleared, then attached again
    // empty.
    if (attached) toolkit::DetachList(viewWindow, viewGadget);
    logList.clear();
    logRows.clear();
    if (attached) ShowListEnd();
}

void AttachLogView(toolkit::WindowId window, toolkit::GadgetId view) {
    viewWindow = window;
    viewGadget = view;
    ShowListEnd();
}

void DetachLogView() {
    // Detaches only while the gadget still shows logRows; the ids are reset either way.
    if (ViewAttached()) toolkit::DetachList(viewWindow, viewGadget);
    viewWindow = toolkit::kNoWindow;
    viewGadget = -1;
}

}  // namespace vorlix
