#pragma once
// The menu template in the toolkit's form.
#include <span>
#include <vector>

#include "ui/MenuTemplate.h"
#include "ui/toolkit/Menus.h"

namespace vorlix {

// Converts template entries up to (not including) the end entry.
std::vector<toolkit::MenuEntry> ToolkitMenuEntries(std::span<const MenuTemplateEntry> entries);

}  // namespace vorlix
