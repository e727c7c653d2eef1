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
bool SendOrReport(std::string_view command, std::string_view argument, const CatalogEntry& failure,
                  std::string_view subject) {
    const std::string line = std::string(command) + " " + std::string(argument);
    if (ftpConnection.CommandLine(line) != ReplyClass::Permanent) return true;
    ReportError(FailureWithReply(GetString(failure), subject));
    return false;
}

}  // namespace

int RemoteDelete(std::string_view name, std::string_view command) {
    return SendOrReport(command, name, MSG_DELETE_FAILED, name) ? 1 : 0;
}

std::string_view DeleteCommandFor(bool directory) { return directory ? "RMD" : "DELE"; }

bool RenameRemoteEntry(std::string_view from, std::string_view to) {
    return SendOrReport("RNFR", from, MSG_RENAME_FAILED, from) && SendOrReport("RNTO", to, MSG_RENAME_FAILED, to);
}

bool MakeRemoteDirNamed(std::string_view name) { return SendOrReport("MKD", name, MSG_MAKEDIR_FAILED, name); }

ReplyClass SendRawCommand(std::string_view text) { return ftpConnection.CommandLine(text); }

}  // namespace vorlix
