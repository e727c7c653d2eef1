#pragma once
// Showing a page of the help document in the help window
// (ui/toolkit/HelpPage.h). Windows ask by their help context (HelpContext.h):
// the main window's Help key by "MAINWINDOW", the site list by "SITELIST",
// and so on.
#include <string_view>

namespace vorlix {

// Shows the page of context `index`. Without a running toolkit there is no
// help system: nothing happens and the answer is true, as it is for an
// index outside the table. False only when the document cannot be opened
// (missing or not a readable file) or the help window cannot show it; the
// next request tries again.
bool ShowHelp(int index);

// ShowHelp for the first context of that node name; a name that is not in
// the table shows nothing (true).
bool ShowHelpNode(std::string_view node);

}  // namespace vorlix
