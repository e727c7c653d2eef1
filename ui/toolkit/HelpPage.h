#pragma once
// The help window: one window of the toolkit that shows pages of an HTML
// document and follows the links inside it. It is not one of the program's
// windows with gadgets and sends no input events; the user reads it beside
// the others and closes it when done.
#include <string>

namespace vorlix::toolkit {

// Shows `url` (a file URL, optionally ending in "#anchor") in the help
// window, opening the window on the first call and reusing it afterwards.
// False when the backend cannot show it (and without a running toolkit).
bool ShowHelpPage(const std::string& url);

}  // namespace vorlix::toolkit
