#pragma once
// The connect window: the site being connected, a status line and "Abort",
// shown while a connect runs with the main window open. The session reaches
// it through its window hooks (core/SessionWindowHooks.h).
#include <string_view>

#include "ui/toolkit/Types.h"

namespace vorlix {

// Gadget ids of the connect window, as its input events report them.
enum ConnectGadget : int {
    GID_CONNECT_SITE = 0,
    GID_CONNECT_STATUS = 1,
    GID_CONNECT_ABORT = 2,
};

// Opens the window centred over `over` (the main window), showing `site`;
// false when it cannot be made.
bool OpenConnectWindow(std::string_view site, toolkit::WindowId over);
void CloseConnectWindow();
bool ConnectWindowOpen();
toolkit::WindowId ConnectWindowId();

void SetConnectStatus(std::string_view status);
// The connect is over: "Abort" no longer applies.
void DisableConnectAbort();

// Takes every pending event of the window: the close gadget or "Abort"
// means cancel. (The Help key opens the window's help as it is pressed.)
// True when the user asked to cancel; false without a window.
bool ConnectWindowInput();

}  // namespace vorlix
