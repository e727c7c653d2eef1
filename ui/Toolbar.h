#pragma once
// The main window's toolbar: eleven buttons with icon-theme images and
// catalog labels, enabled by the window's state.
#include <vector>

#include "ui/toolkit/Gadgets.h"

namespace vorlix {

// Whether the icon theme has every toolbar image; set once at start-up.
extern bool toolbarImagesPresent;
// Looks the images up in the icon theme and sets toolbarImagesPresent.
bool CheckToolbarImages();

// The buttons for the window being built, as the ToolBar and ToolBarText
// settings ask. The images of the buttons built before are let go.
std::vector<toolkit::ToolbarButton> BuildToolbar();
// Lets go of the images of the last BuildToolbar (when its window closes).
void FreeToolbar();
// Called by the window state change, before the new state is stored:
// buttons 1 to 9 follow the connection while the ToolBar setting is on.
void UpdateToolbarState(int oldState, int newState);
// Every button talks to the server or opens a window: all are greyed while
// an operation runs; afterwards they follow the window's state again.
void GreyToolbarForOperation(bool running);
// Runs button `n`'s action; always true.
bool HandleToolbarButton(int n);

}  // namespace vorlix
