/*
 * Asks the current backend to show a help page, but only while the toolkit runs.
 */
#include "ui/toolkit/HelpPage.h"

#include "ui/toolkit/Backend.h"

namespace vorlix::toolkit {

bool ShowHelpPage(const std::string& url) { return ToolkitRunning() && CurrentBackend().ShowHelpPage(url); }

}  // namespace vorlix::toolkit
