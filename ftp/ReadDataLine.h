#pragma once
// One text line of a data connection: a listing line, or a line of an
// index file.
#include <optional>
#include <string_view>

namespace vorlix {

// The next line of `socket`, kept in replyText (valid until the next line
// or reply is read). Carriage returns are dropped wherever they stand; a
// line feed or a zero byte ends the line; at most kReplyTextMax characters
// are kept and the rest of a longer line is dropped. Nothing (the
// characters of an unfinished last line lost) at the end of the data, after
// the reply time limit, on break D or an error.
std::optional<std::string_view> ReadDataLine(int socket);

}  // namespace vorlix
