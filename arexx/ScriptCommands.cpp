#include "arexx/ScriptCommands.h"

#include <array>

#include "arexx/ScriptHandlers.h"
#include "platform/AsciiText.h"

namespace vorlix {

namespace {

constexpr std::array<ScriptCommand, SCRIPT_COMMAND_COUNT> kCommands{{
    {SCRIPT_GET, "GET", "ASCII/S,BIN/S,FILE/A,LOCAL", HandleCommandNotBuiltYet},
    {SCRIPT_MGET, "MGET", "ASCII/S,BIN/S,FILE/M", HandleCommandNotBuiltYet},
    {SCRIPT_PUT, "PUT", "ASCII/S,BIN/S,FILE/A,REMOTE", HandleCommandNotBuiltYet},
    {SCRIPT_MPUT, "MPUT", "ASCII/S,BIN/S,FILE/M", HandleCommandNotBuiltYet},
    {SCRIPT_DELETE, "DELETE", "FILE/M", HandleDeleteCommand},
    {SCRIPT_CONNECT, "CONNECT", "NOSCAN/S", HandleConnectCommand},
    {SCRIPT_DISCONNECT, "DISCONNECT", "", HandleDisconnectCommand},
    {SCRIPT_LCD, "LCD", "PARENT/S,DIR", HandleLcdCommand},
    {SCRIPT_CD, "CD", "NOSCAN/S,PARENT/S,DIR", HandleCdCommand},
    {SCRIPT_SITE, "SITE", "SITE/A/F", HandleSiteCommand},
    {SCRIPT_QUIT, "QUIT", "", HandleQuitCommand},
    {SCRIPT_GETATTR, "GETATTR", "STEM/A,HOTLIST/S,FILELIST/S", HandleGetAttrCommand},
    {SCRIPT_SETATTR, "SETATTR",
     "HOST/K,PORT/K,PROXYHOST/K,PROXYPORT/K,USEPROXY/S,REMOTEDIR/K,LOCALDIR/K,USERNAME/K,PASSWORD/K,ANONYMOUS/S,"
     "QUIET/K",
     HandleSetAttrCommand},
    {SCRIPT_ACTIVATE, "ACTIVATE", "", HandleActivateCommand},
    {SCRIPT_DEACTIVATE, "DEACTIVATE", "", HandleDeactivateCommand},
    {SCRIPT_VIEW, "VIEW", "ASCII/S,BIN/S,FILE/A", HandleCommandNotBuiltYet},
    {SCRIPT_FTPCOMMAND, "FTPCOMMAND", "COMMAND/F", HandleFtpCommandCommand},
}};

constexpr bool RowsMatchIds() {
    for (size_t i = 0; i < kCommands.size(); ++i) {
        if (static_cast<size_t>(kCommands[i].id) != i) return false;
    }
    return true;
}
static_assert(RowsMatchIds(), "the command table is indexed by id");

ScriptAnswer Refusal(std::string message) {
    ScriptAnswer answer;
    answer.rc = 10;
    answer.error = std::move(message);
    return answer;
}

}  // namespace

std::span<const ScriptCommand> ScriptCommands() { return kCommands; }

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
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    size_t end = start;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    const std::string_view name = line.substr(start, end - start);
    const ScriptCommand* command = FindScriptCommand(name);
    if (command == nullptr) {
        parsed.error = name.empty() ? std::string("No command given") : "Unknown command: " + std::string(name);
        return parsed;
    }
    parsed.args = ReadArgsLine(command->argTemplate, line.substr(end));
    if (!parsed.args.ok) {
        parsed.error = std::string(command->name) + ": " + parsed.args.error;
        return parsed;
    }
    parsed.command = command;
    return parsed;
}

ScriptAnswer RunScriptCommand(std::string_view line) {
    ParsedScriptCommand parsed = ParseScriptCommandLine(line);
    if (parsed.command == nullptr) return Refusal(std::move(parsed.error));
    ScriptContext context(parsed.args);
    parsed.command->handler(context);
    return std::move(context.answer);
}

}  // namespace vorlix
