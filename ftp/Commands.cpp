#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ftp/ControlConnection.h"
#include "ftp/SocketSend.h"

namespace vorlix {

namespace {

// A CR or LF inside a command would end it early and let the rest of the
// text through as a second command of its own.
bool FitsOneLine(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos && text.size() + 2 <= kCommandLineMax;
}

}  // namespace

ReplyClass ControlConnection::RefuseLocally() {
    replyCode = -1;
    // The last server text would be taken for the answer to this command.
    replyText.clear();
    return ReplyClass::Permanent;
}

ReplyClass ControlConnection::NoConnection() {
    replyCode = 421;
    // No server answered this command: an old reply must not pass for it.
    replyText.clear();
    return ReplyClass::None;
}

ReplyClass ControlConnection::SendCommand(std::string_view text, bool expectEOF) {
    if (!FitsOneLine(text)) return RefuseLocally();
    commandLine.assign(text);
    commandLine += "\r\n";
    // A failed send needs no handling here: the reply read after it meets
    // the end of the connection.
    SendAll(controlSocket, commandLine);
    commandPending = true;
    return GetReply(expectEOF);
}

ReplyClass ControlConnection::Command(const char* format, ...) {
    if (!controlSocket.IsOpen()) return NoConnection();
    // One byte more than a command line may hold, so an over-long command
    // shows as such instead of being cut.
    char text[kCommandLineMax + 1];
    va_list args;
    va_start(args, format);
    const int length = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0 || static_cast<size_t>(length) >= sizeof text) return RefuseLocally();
    return SendCommand(std::string_view(text, static_cast<size_t>(length)), std::strcmp(format, "QUIT") == 0);
}

ReplyClass ControlConnection::CommandLine(std::string_view line) {
    if (!controlSocket.IsOpen()) return NoConnection();
    return SendCommand(line, false);
}

}  // namespace vorlix
