#pragma once
// The rows the file list shows while not connected: the logo, the version
// line and the program's notice lines, centred and read-only.
#include "ui/toolkit/ListView.h"

namespace vorlix {

// Built once per window build; the logo is left out when it cannot be loaded.
void BuildWelcomeList();
void FreeWelcomeList();
toolkit::RowList& WelcomeRows();

}  // namespace vorlix
