#pragma once
// The main window: opened by the main loop, the program's only permanent
// window. Its state (not connected, connected, rows tagged) enables its
// parts; its title sums up the tagged rows and the room left locally.
#include <string_view>

#include "transfer/MainState.h"
#include "ui/toolkit/Events.h"
#include "ui/toolkit/Types.h"

namespace vorlix {

// Gadget ids of the main window, as its input events report them.
enum MainGadget : int {
    GID_FILELIST = 0,
    GID_LOG = 1,
    GID_SITE = 2,
    GID_DRAWER = 3,
    GID_DIRCHOOSER = 4,
    GID_TOOLBAR = 5,
    GID_LOCALDRAWER = 6,
    GID_SPLIT = 7,  // the splitter between the file list and the log
    GID_ENCRYPTION = 8,  // beside the Site field: a lock and "Encrypted (TLS)", or nothing
};

// Returns 2 when the window is open, 1 when it was created iconified,
// 0 on failure.
int OpenMainWindow(bool iconified);
void CloseMainWindow();
// True while the window is open (not closed, not iconified).
bool MainWindowOpen();
// The window object, also while iconified; kNoWindow when closed.
toolkit::WindowId MainWindowId();
// Handles every pending input event; returns the quit request.
bool HandleMainWindowInput(bool allowIconify);
void UpdateMainTitle();
void BusyPointerOn();
void BusyPointerOff();

// Not connected, connected with nothing tagged, or connected with rows
// tagged; Unset before the first SetMainWindowState of a newly built window.
// Each call also shows afresh whether the session is encrypted.
void SetMainWindowState(MainState state);
MainState MainWindowState();
// The state that fits the session: not connected, or connected with or
// without tagged rows in the shown list.
void RefreshMainWindowState();
// The site name, the remote directory and the local drawer of the session,
// and whether its control connection is encrypted.
void ShowSessionNames();

// Each copies its text into the session and the matching field.
void ShowHost(std::string_view host);
void ShowRemoteDir(std::string_view path);
void ShowLocalDir(std::string_view path);
// Takes the Local drawer gadget's path as the session's local drawer.
void SetLocalDrawer();
// Connects to the address typed into the Site field; an empty field
// disconnects.
void DoSiteField();
// Tells the user a change of remote directory failed; after a time-out the
// session ends.
void ReportCdFailure(std::string_view dir);
// Keys and the wheel, seen before the toolkit: the cursor and paging keys
// move the file list's current row; on the file list Space tags it, Return
// opens it, Backspace and Alt+Up go to the parent, F2 renames, Delete
// deletes, Ctrl+A tags all; F5 reloads; Help shows the window's help; the
// wheel scrolls three lines in the file list and one in the log. The keys
// that talk to the server go through the one-operation gate. True when
// handled.
bool MainWindowKeyHook(const toolkit::RawInput& input);

// Row of the file list clicked last (-1: none); a double-click opens an
// entry only when both its clicks hit the same row.
extern int lastClickedRow;

struct WindowGeometry {
    int left = 0, top = 0, width = 0, height = 0;
};
// Position (including the screen offset) and outer size of the open window.
bool MainWindowGeometry(WindowGeometry& out);
// Height of the part below the splitter (the Local drawer and the log) as
// the user left it in this run; 0 when unknown (no log, or no window yet).
int MainWindowLogPaneHeight();

extern bool quitRequested;
// Greys the menu items and toolbar buttons of the actions an operation
// refuses while it runs, and brings them back as the state says.
void ShowOperationRunning(bool running);

}  // namespace vorlix
