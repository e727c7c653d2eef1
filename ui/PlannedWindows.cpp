// The preferences window is not built yet: until it is, "Global..." and
// the toolbar's "Settings" open nothing.
#include "ui/GlobalPrefsWindow.h"

namespace vorlix {

void OpenGlobalPrefs() {}

}  // namespace vorlix
