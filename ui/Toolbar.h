#pragma once
// The main window's toolbar: eleven buttons with icon-theme images and
// catalog labels, enabled by the window's state.
#include <optional>
#include <vector>

#include "transfer/MainState.h"
#include "ui/MenuCommand.h"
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
// Called by the window state change, before the new state is stored: the
// buttons whose commands are greyed while disconnected (ui/MenuCommand.h)
// follow the connection while the ToolBar setting is on.
void UpdateToolbarState(MainState oldState, MainState newState);
// Greys the buttons whose commands are operations while one runs (every
// button talks to the server or opens a window); afterwards they follow the
// window's state again.
void GreyToolbarForOperation(bool running);
// The command of button `n`; none for a number the toolbar lacks.
[[nodiscard]] std::optional<MenuCommand> ToolbarCommand(int n);
// Runs button `n`'s command; true, as no button ends the program.
bool HandleToolbarButton(int n);

}  // namespace vorlix
