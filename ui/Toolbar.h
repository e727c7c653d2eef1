#pragma once
// The main window's toolbar: eleven buttons with icon-theme images and
// catalog labels, enabled by the window's state.
#include <vector>

#include "ui/toolkit/Gadgets.h"

namespace vorlix {

// Whether the icon theme has every toolbar image; set once at start-up.
extern bool toolbarImagesPresent;
bool CheckToolbarImages();

// The buttons for the window being built, as the ToolBar and ToolBarText
// settings ask.
std::vector<toolkit::ToolbarButton> BuildToolbar();
// Called by the window state change, before the new state is stored.
void UpdateToolbarState(int oldState, int newState);
// Runs button `n`'s action; always true.
bool HandleToolbarButton(int n);

}  // namespace vorlix
