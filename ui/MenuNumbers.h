#pragma once
// (menu, item, sub-item) numbers of the template entries that code outside
// the menu dispatch names; separators count as items.
#include "ui/toolkit/Menus.h"

namespace vorlix::menu_numbers {

inline constexpr toolkit::MenuNumber kIconify{0, 8, -1};
inline constexpr toolkit::MenuNumber kBinary{1, 4, 0};
inline constexpr toolkit::MenuNumber kAscii{1, 4, 1};
inline constexpr toolkit::MenuNumber kByName{2, 0, -1};
inline constexpr toolkit::MenuNumber kByDate{2, 1, -1};
inline constexpr toolkit::MenuNumber kShowDotFiles{3, 3, -1};
inline constexpr toolkit::MenuNumber kShowEntireRecent{3, 4, -1};

}  // namespace vorlix::menu_numbers
