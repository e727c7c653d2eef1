#pragma once
// The handlers of the scripting commands.
#include "arexx/ScriptContext.h"

namespace vorlix {

// QUIT: asks the main loop to end the program as the "Quit" menu does.
void HandleQuitCommand(ScriptContext& context);

// Every command whose behaviour is not written yet: it fails with RC 5, so
// scripts see a plain failure instead of a false success.
void HandleCommandNotBuiltYet(ScriptContext& context);

}  // namespace vorlix
