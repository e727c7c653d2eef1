#pragma once
// The log list: copies of logged lines, oldest first, bounded by LogLines.
#include <deque>
#include <string>
#include <string_view>

#include "ui/toolkit/Types.h"

namespace vorlix {

extern std::deque<std::string> logList;

// Appends one row; when the list already holds LogLines rows or more, the
// oldest is removed first (so lowering LogLines does not shrink the list
// at once). The log view is refreshed and scrolled to the end.
void AppendLogRow(std::string_view line);
// Makes this list the destination of LogLine(): lines are appended while
// the Log setting is on.
void InstallLogSink();
// Empties the log list and the view.
void ClearLog();

// The main window's log view shows the list from Attach until Detach.
void AttachLogView(toolkit::WindowId window, toolkit::GadgetId view);
void DetachLogView();

}  // namespace vorlix
