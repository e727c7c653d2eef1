#pragma once
// Sending one command on the control connection and reading its reply.
#include <string_view>

namespace vorlix {

// Formats the command (printf conventions; the arguments are data and go
// out unchanged), appends CR LF, sends it and returns the class of the final
// reply (see GetReply); "QUIT" alone expects the server to close. Without a
// control connection nothing is sent: replyCode 421, result 0. A command
// whose text holds a carriage return or line feed, or that would not fit
// the command buffer with its CR LF, is refused: nothing is sent, replyCode
// -1, replyText empty, result 5. Commands are not logged; replies are.
int FtpCommand(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same for a finished command text, such as one typed by the user, sent
// as it is; like FtpCommand("%s", line) it never expects the server to
// close, not even for "QUIT".
int FtpCommandLine(std::string_view line);

}  // namespace vorlix
