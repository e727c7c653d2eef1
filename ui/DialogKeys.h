#pragma once
// The keys the program's dialogues answer alike: Help shows the window's
// help page, Esc closes the window as its Cancel button would.
#include "ui/toolkit/Events.h"
#include "ui/toolkit/Types.h"

namespace vorlix {

// True when `input` was one of those keys and is handled.
bool HandleDialogKeys(toolkit::WindowId window, const char* helpNode, const toolkit::RawInput& input);

}  // namespace vorlix
