#pragma once
// What the session needs from the windows, which live in a higher layer:
// whether the main window is open, its state, showing and hiding it, the
// busy pointer, help and the connect window. The program installs the
// windows' functions; every hook may be left out.
#include <string_view>

#include "settings/SiteId.h"

namespace vorlix {

struct SessionWindowHooks {
    // True while the main window is open (not iconified). Without it: false.
    bool (*mainWindowOpen)() = nullptr;
    // Brings an iconified main window back, in front of the others.
    void (*showMainWindow)() = nullptr;
    // Iconifies the main window while it is open.
    void (*hideMainWindow)() = nullptr;
    // Refreshes the main window for the session's state: connected (with
    // or without tagged rows) or not.
    void (*refreshState)() = nullptr;
    void (*busyPointer)(bool on) = nullptr;
    // Shows a node of the help document.
    void (*showHelp)(const char* node) = nullptr;
    // The connect window, over the main window while a connect runs: opens
    // it showing `site` (false when it cannot be made), closes it, sets its
    // status line, disables its "Abort" when the connect is over.
    bool (*openConnectWindow)(std::string_view site) = nullptr;
    void (*closeConnectWindow)() = nullptr;
    void (*setConnectStatus)(std::string_view status) = nullptr;
    void (*disableConnectAbort)() = nullptr;
    // A connect or login was refused: tells the user why, naming `site`;
    // `listEntry` is its site-list entry, if it has one.
    void (*connectFailed)(std::string_view site, std::string_view reason, SiteId listEntry) = nullptr;
};

void SetSessionWindowHooks(const SessionWindowHooks& hooks);

// Call the hooks, or do what their absence means.
bool SessionMainWindowOpen();
void SessionShowMainWindow();
void SessionHideMainWindow();
void RefreshSessionWindow();
void SessionBusyPointer(bool on);
void SessionShowHelp(const char* node);
// Without a connect window the connect runs without one: true.
bool SessionOpenConnectWindow(std::string_view site);
void SessionCloseConnectWindow();
void SessionConnectStatus(std::string_view status);
void SessionDisableConnectAbort();
void SessionConnectFailed(std::string_view site, std::string_view reason, SiteId listEntry);

}  // namespace vorlix
