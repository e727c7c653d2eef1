#include "ftp/FtpCommand.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ftp/FtpConnection.h"
#include "ftp/GetReply.h"
#include "ftp/SocketSend.h"

namespace vorlix {

namespace {

int RefuseLocally() {
    ftpConnection.replyCode = -1;
    // The last server text would be taken for the answer to this command.
    ftpConnection.replyText.clear();
    return 5;
}

// A CR or LF inside a command would end it early and let the rest of the
// text through as a second command of its own.
bool FitsOneLine(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos && text.size() + 2 <= kCommandLineMax;
}

int SendCommand(std::string_view text, bool expectEOF) {
    FtpConnection& c = ftpConnection;
    if (!FitsOneLine(text)) return RefuseLocally();
    c.commandLine.assign(text);
    c.commandLine += "\r\n";
    // A failed send needs no handling here: the reply read after it meets
    // the end of the connection.
    SendAll(c.controlSocket, c.commandLine);
    c.commandPending = true;
    return GetReply(expectEOF);
}

}  // namespace

int FtpCommand(const char* format, ...) {
    if (ftpConnection.controlSocket < 0) {
        ftpConnection.replyCode = 421;
        // No server answered this command: an old reply must not pass for it.
        ftpConnection.replyText.clear();
        return 0;
    }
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

int FtpCommandLine(std::string_view line) {
    if (ftpConnection.controlSocket < 0) {
        ftpConnection.replyCode = 421;
        // No server answered this command: an old reply must not pass for it.
        ftpConnection.replyText.clear();
        return 0;
    }
    return SendCommand(line, false);
}

}  // namespace vorlix
