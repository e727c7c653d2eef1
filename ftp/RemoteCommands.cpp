#include "ftp/RemoteCommands.h"

#include <string>

#include "ftp/EngineHooks.h"
#include "ftp/ReplyTextAfter.h"
#include "platform/CatalogTexts.h"

namespace vorlix {

namespace {

// Sends `command` with `argument` and reports `failure` on a permanent
// refusal, with what it was about and the server's reason; true when not
// refused.
bool SendOrReport(ControlConnection& c, std::string_view command, std::string_view argument, const CatalogEntry& failure,
                  std::string_view subject) {
    const std::string line = std::string(command) + " " + std::string(argument);
    if (c.CommandLine(line) != ReplyClass::Permanent) return true;
    ReportError(FailureWithReply(c, GetString(failure), subject));
    return false;
}

}  // namespace

int RemoteDelete(ControlConnection& c, std::string_view name, std::string_view command) {
    return SendOrReport(c, command, name, MSG_DELETE_FAILED, name) ? 1 : 0;
}

std::string_view DeleteCommandFor(bool directory) { return directory ? "RMD" : "DELE"; }

bool RenameRemoteEntry(ControlConnection& c, std::string_view from, std::string_view to) {
    return SendOrReport(c, "RNFR", from, MSG_RENAME_FAILED, from) && SendOrReport(c, "RNTO", to, MSG_RENAME_FAILED, to);
}

bool MakeRemoteDirNamed(ControlConnection& c, std::string_view name) { return SendOrReport(c, "MKD", name, MSG_MAKEDIR_FAILED, name); }

ReplyClass SendRawCommand(ControlConnection& c, std::string_view text) { return c.CommandLine(text); }

}  // namespace vorlix
