#pragma once
// The list view gadget that shows the file list: installs the listing
// layer's view hooks for it while it exists.
#include "ui/toolkit/Types.h"

namespace vorlix {

void InstallFileListView(toolkit::WindowId window, toolkit::GadgetId list);
void RemoveFileListView();

}  // namespace vorlix
