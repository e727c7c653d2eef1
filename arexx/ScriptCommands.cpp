/*
 * Maps each scripting command id to its name and template from kScriptCommandTemplates and to its
 * handler, and runs one command line through that table. ParseScriptCommandLine refuses NUL, takes
 * the first blank-separated word, finds it without regard to letter case and parses the rest with
 * ReadArgsLine. RunScriptCommand turns any parse failure into RC 10; otherwise it calls the
 * handler, inside an OperationScope for commands that reach the server. The static_asserts tie the
 * table to the enum, so a new command needs an enum value, a template and a kCommands row, all at
 * the same position.
 */
#include "arexx/ScriptCommands.h"

#include <array>

#include "arexx/ScriptCommandTemplates.h"
#include "arexx/ScriptHandlers.h"
#include "core/Operation.h"
#include "platform/AsciiText.h"

namespace vorlix {

namespace {

// Reads the template at the id's index, which relies on the template array being in id order.
constexpr ScriptCommand Row(ScriptCommandId id, ScriptHandler handler) {
    const auto index = static_cast<size_t>(id);
    return {id, kScriptCommandTemplates[index].name, kScriptCommandTemplates[index].argTemplate, handler};
}

constexpr std::array<ScriptCommand, SCRIPT_COMMAND_COUNT> kCommands{{
    Row(SCRIPT_GET, HandleGetCommand),
    Row(SCRIPT_MGET, HandleMGetCommand),
    Row(SCRIPT_PUT, HandlePutCommand),
    Row(SCRIPT_MPUT, HandleMPutCommand),
    Row(SCRIPT_DELETE, HandleDeleteCommand),
    Row(SCRIPT_CONNECT, HandleConnectCommand),
    Row(SCRIPT_DISCONNECT, HandleDisconnectCommand),
    Row(SCRIPT_LCD, HandleLcdCommand),
    Row(SCRIPT_CD, HandleCdCommand),
    Row(SCRIPT_SITE, HandleSiteCommand),
    Row(SCRIPT_QUIT, HandleQuitCommand),
    Row(SCRIPT_GETATTR, HandleGetAttrCommand),
    Row(SCRIPT_SETATTR, HandleSetAttrCommand),
    Row(SCRIPT_ACTIVATE, HandleActivateCommand),
    Row(SCRIPT_DEACTIVATE, HandleDeactivateCommand),
    Row(SCRIPT_VIEW, HandleViewCommand),
    Row(SCRIPT_FTPCOMMAND, HandleFtpCommandCommand),
}};

// Checked at compile time: a row out of place would make anything indexing ScriptCommands() by id
// reach another command's row.
constexpr bool RowsMatchIds() {
    for (size_t i = 0; i < kCommands.size(); ++i) {
        if (static_cast<size_t>(kCommands[i].id) != i) return false;
    }
    return true;
}
static_assert(RowsMatchIds(), "the command table is indexed by id");
static_assert(kScriptCommandTemplates.size() == SCRIPT_COMMAND_COUNT, "a template for every command");

// These run inside an OperationScope; LCD, SITE, QUIT, GETATTR, SETATTR, ACTIVATE and DEACTIVATE
// run without one.
bool TalksToServer(ScriptCommandId id) {
    switch (id) {
        case SCRIPT_GET:
        case SCRIPT_MGET:
        case SCRIPT_PUT:
        case SCRIPT_MPUT:
        case SCRIPT_DELETE:
        case SCRIPT_CONNECT:
        case SCRIPT_DISCONNECT:
        case SCRIPT_CD:
        case SCRIPT_VIEW:
        case SCRIPT_FTPCOMMAND:
            return true;
        default:
            return false;
    }
}

// RC 10 marks a line that could not be run at all, above the 0 and 5 that handlers set.
ScriptAnswer Refusal(std::string message) {
    ScriptAnswer answer;
    answer.rc = 10;
    answer.error = std::move(message);
    return answer;
}

}  // namespace

std::span<const ScriptCommand> ScriptCommands() { return kCommands; }

// A linear search of the 17 rows; the first name equal without regard to ASCII case wins.
const ScriptCommand* FindScriptCommand(std::string_view name) {
    for (const auto& command : kCommands) {
        if (EqualsIgnoringAsciiCase(command.name, name)) return &command;
    }
    return nullptr;
}

ParsedScriptCommand ParseScriptCommandLine(std::string_view line) {
    ParsedScriptCommand parsed;
    // Names with NUL would be cut short by the file and socket calls they
    // reach; no command can use one.
    if (line.find('\0') != std::string_view::npos) {
        parsed.error = "Command line contains a NUL character";
        return parsed;
    }
    // For "  lcd PARENT", start is 2 and end is 5, giving the name "lcd" and leaving " PARENT" for
    // the template.
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    size_t end = start;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    const std::string_view name = line.substr(start, end - start);
    const ScriptCommand* command = FindScriptCommand(name);
    if (command == nullptr) {
        // The name is empty when the line is empty or holds only blanks.
        parsed.error = name.empty() ? std::string("No command given") : "Unknown command: " + std::string(name);
        return parsed;
    }
    parsed.args = ReadArgsLine(command->argTemplate, line.substr(end));
    if (!parsed.args.ok) {
        // The command's own spelling of its name is put before the error, whatever case the line
        // used.
        parsed.error = std::string(command->name) + ": " + parsed.args.error;
        return parsed;
    }
    parsed.command = command;
    return parsed;
}

ScriptAnswer RunScriptCommand(std::string_view line) {
    ParsedScriptCommand parsed = ParseScriptCommandLine(line);
    // No handler runs for a refused line.
    if (parsed.command == nullptr) return Refusal(std::move(parsed.error));
    ScriptContext context(parsed.args);
    if (TalksToServer(parsed.command->id)) {
        // The windows stay served from inside the command's waits; they
        // must not start a second operation meanwhile.
        const OperationScope operation;
        parsed.command->handler(context);
    } else {
        parsed.command->handler(context);
    }
    // The answer is moved out before the context, whose args refer to parsed.args, goes out of
    // scope.
    return std::move(context.answer);
}

}  // namespace vorlix
