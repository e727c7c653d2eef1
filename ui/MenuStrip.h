#pragma once
// The main window's menu strip: the template with its check marks set from
// the program's state, plus the Hotlist built from the site list.
#include "ui/toolkit/Menus.h"

namespace vorlix {

// Builds the strip for the main window; false (the installed strip stays)
// when it cannot be built.
bool BuildMenuStrip();
// Builds a new strip and installs it when that succeeded.
void RebuildMenus();
// Runs the picked entry's action; true only for "Quit".
bool HandleMenuPick(const toolkit::MenuNumber& picked);
// Whether the entry talks to the server or replaces the session, the file
// list or a window: refused, and shown greyed, while an operation runs.
bool MenuPickStartsOperation(const toolkit::MenuNumber& picked);
// Greys those entries while an operation runs, and brings them back.
void GreyOperationMenus(bool running);

}  // namespace vorlix
