#pragma once
// What the session needs from the main window, which lives in a higher
// layer: whether it is open, its state, the busy pointer and help. The
// program installs the window's functions; every hook may be left out.
#include "ui/toolkit/Types.h"

namespace vorlix {

struct SessionWindowHooks {
    // True while the main window is open (not iconified). Without it: false.
    bool (*mainWindowOpen)() = nullptr;
    // The main window, also while iconified; kNoWindow when there is none.
    toolkit::WindowId (*mainWindow)() = nullptr;
    // Refreshes the main window for the session's state: connected (with
    // or without tagged rows) or not.
    void (*refreshState)() = nullptr;
    void (*busyPointer)(bool on) = nullptr;
    // Shows a node of the help document.
    void (*showHelp)(const char* node) = nullptr;
};

void SetSessionWindowHooks(const SessionWindowHooks& hooks);

// Calls the hooks, or does what their absence means.
bool SessionMainWindowOpen();
toolkit::WindowId SessionMainWindow();
void RefreshSessionWindow();
void SessionBusyPointer(bool on);
void SessionShowHelp(const char* node);

}  // namespace vorlix
