#pragma once
// The main window: opened by the main loop, the program's only permanent
// window. (The full window with toolbar and file actions grows here.)

namespace vorlix {

// Returns 2 when the window is open, 1 when it was created iconified,
// 0 on failure.
int OpenMainWindow(bool iconified);
void CloseMainWindow();
// True while the window is open (not closed, not iconified).
bool MainWindowOpen();
// Handles every pending input event; returns the quit request.
bool HandleMainWindowInput(bool allowIconify);
void UpdateMainTitle();
void BusyPointerOn();
void BusyPointerOff();

struct WindowGeometry {
    int left = 0, top = 0, width = 0, height = 0;
};
// Position (including the screen offset) and outer size of the open window.
bool MainWindowGeometry(WindowGeometry& out);

extern bool quitRequested;

}  // namespace vorlix
