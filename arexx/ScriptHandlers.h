#pragma once
// The handlers of the scripting commands.
#include "arexx/ScriptContext.h"

namespace vorlix {

// QUIT: asks the main loop to end the program as the "Quit" menu does.
void HandleQuitCommand(ScriptContext& context);

// Every command whose behaviour is not written yet: RC 5, never a false
// success, with the message "not available yet" so that a script can tell
// it from a real failure.
void HandleCommandNotBuiltYet(ScriptContext& context);

}  // namespace vorlix
