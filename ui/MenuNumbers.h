#pragma once
// The (menu, item, sub-item) numbers of the main window's menu strip,
// derived from the template's order (separator bars count as items), and
// the commands they stand for.
#include <optional>

#include "ui/MenuCommand.h"
#include "ui/toolkit/Menus.h"
#include "ui/toolkit/Types.h"

namespace vorlix {

// The number of the template entry that carries `command` (for HotlistSite,
// the Hotlist title's); none for a command only the toolbar has.
[[nodiscard]] std::optional<toolkit::MenuNumber> MenuNumberOf(MenuCommand command);
// The command of a picked entry: the template entry's with exactly that
// number, HotlistSite for any entry of the Hotlist's menu; none for a
// title, a bar, an item with sub-items or a number no entry has.
[[nodiscard]] std::optional<MenuCommand> CommandOfPick(const toolkit::MenuNumber& picked);

// The check mark of the entry of `command` in `window`'s strip.
void SetCommandChecked(toolkit::WindowId window, MenuCommand command, bool checked);
[[nodiscard]] bool CommandChecked(toolkit::WindowId window, MenuCommand command);

}  // namespace vorlix
