/*
 * A check shared by the server commands: RC 5 and refusal when no connection is open or an
 * argument holds a line break.
 */
#include "arexx/ServerRefusal.h"

#include "arexx/ScriptParameters.h"
#include "core/SessionQuery.h"

namespace vorlix {

bool RefusedBeforeSending(ScriptContext& context, const std::vector<std::string>& arguments) {
    bool refused = !SessionConnected();
    for (const std::string& argument : arguments) refused = refused || HoldsLineBreak(argument);
    if (refused) context.SetRc(5);
    return refused;
}

}  // namespace vorlix
