/*
 * Defines QUIT, which asks the main loop to quit, and a handler answering RC 5 with a message.
 */
#include "arexx/ScriptHandlers.h"

#include "arexx/ScriptPort.h"

namespace vorlix {

void HandleQuitCommand(ScriptContext& context) {
    RequestScriptQuit();
    context.SetRc(0);
}

void HandleCommandNotBuiltYet(ScriptContext& context) {
    context.SetRc(5);
    context.SetMessage("not available yet");
}

}  // namespace vorlix
