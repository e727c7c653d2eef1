// PLACEHOLDER: replaced by the menus branch before it lands.
#include "ui/MenuStrip.h"

namespace vorlix {

bool BuildMenuStrip() { return false; }
void RebuildMenus() {}
bool HandleMenuPick(const toolkit::MenuNumber& picked) { return picked == toolkit::MenuNumber{0, 12, -1}; }

}  // namespace vorlix
