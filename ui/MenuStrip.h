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
// Runs the command of the picked entry (ui/MenuCommandDispatch.h); true
// only for "Quit". "Iconify" does nothing unless `allowIconify`.
bool HandleMenuPick(const toolkit::MenuNumber& picked, bool allowIconify = true);
// Whether the picked entry's command is an operation (ui/MenuCommand.h):
// refused, and shown greyed, while one runs.
[[nodiscard]] bool MenuPickStartsOperation(const toolkit::MenuNumber& picked);
// Greys those entries while an operation runs, and brings them back.
void GreyOperationMenus(bool running);

}  // namespace vorlix
