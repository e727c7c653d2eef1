// The site list and preferences windows are not built yet: until they are,
// "Connect...", "Sitelist...", "Global..." and the toolbar's "Settings"
// open nothing.
#include "ui/GlobalPrefsWindow.h"
#include "ui/SiteListWindow.h"

namespace vorlix {

const SiteNode* PickSiteFromList() { return nullptr; }
void EditSiteList() {}
void OpenGlobalPrefs() {}

}  // namespace vorlix
