// PLACEHOLDER: replaced by the menus branch before it lands.
#include "ui/Toolbar.h"

namespace vorlix {

bool toolbarImagesPresent = false;
bool CheckToolbarImages() { return false; }
std::vector<toolkit::ToolbarButton> BuildToolbar() { return {}; }
void UpdateToolbarState(int, int) {}
bool HandleToolbarButton(int) { return true; }

}  // namespace vorlix
