#pragma once
// The commands of the scripting port: names, argument templates and the
// handler of each, and the running of one command line.
#include <span>
#include <string>
#include <string_view>

#include "arexx/ScriptContext.h"
#include "arexx/ScriptProtocol.h"
#include "platform/ReadArgs.h"

namespace vorlix {

// Ids are the rows of the command table, in this order.
enum ScriptCommandId : int {
    SCRIPT_GET,
    SCRIPT_MGET,
    SCRIPT_PUT,
    SCRIPT_MPUT,
    SCRIPT_DELETE,
    SCRIPT_CONNECT,
    SCRIPT_DISCONNECT,
    SCRIPT_LCD,
    SCRIPT_CD,
    SCRIPT_SITE,
    SCRIPT_QUIT,
    SCRIPT_GETATTR,
    SCRIPT_SETATTR,
    SCRIPT_ACTIVATE,
    SCRIPT_DEACTIVATE,
    SCRIPT_VIEW,
    SCRIPT_FTPCOMMAND,
    SCRIPT_COMMAND_COUNT
};

// Sets the context's RC (0 success, 5 failure), RC2 and variables.
using ScriptHandler = void (*)(ScriptContext& context);

struct ScriptCommand {
    ScriptCommandId id;
    std::string_view name;
    std::string_view argTemplate;  // empty: the command takes no arguments
    ScriptHandler handler;
};

// Every command, index == id.
std::span<const ScriptCommand> ScriptCommands();

// The command called `name`, letter case ignored; none when unknown.
const ScriptCommand* FindScriptCommand(std::string_view name);

// A command line taken apart: the command and its arguments, or why the
// line cannot be run.
struct ParsedScriptCommand {
    const ScriptCommand* command = nullptr;  // none: see error
    ReadArgsResult args;
    std::string error;
};

// Looks up the first word of `line` and parses the rest against that
// command's template. Runs nothing.
ParsedScriptCommand ParseScriptCommandLine(std::string_view line);

// Runs one command line: the first word names the command, the rest is
// parsed against its template. An unknown command, arguments that do not
// fit the template, or a line holding NUL give RC 10 with a message.
ScriptAnswer RunScriptCommand(std::string_view line);

}  // namespace vorlix
