#pragma once
// The refusals common to the commands that need the server.
#include <string>
#include <vector>

#include "arexx/ScriptContext.h"

namespace vorlix {

// True, with RC 5 set, when no connection is open or one of `arguments`
// holds a carriage return or line feed (it would end the command line it
// goes into early); nothing is sent then.
bool RefusedBeforeSending(ScriptContext& context, const std::vector<std::string>& arguments);

}  // namespace vorlix
