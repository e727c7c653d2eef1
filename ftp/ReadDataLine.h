#pragma once
// One text line of a data connection: a listing line, or a line of an
// index file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ftp/Socket.h"

namespace vorlix {

// The most bytes one data line may take, its dropped characters included;
// a line that goes on past it ends the reading. The reply time limit runs
// per wait for more bytes, so without it a server that trickles one endless
// line would hold the reader for ever.
inline constexpr size_t kDataLineBytesMax = 64 * 1024;

// Why ReadDataLine gave no line.
enum class DataLineEnd {
    Closed,   // the end of the data, the reply time limit, break D or an error
    TooLong,  // a line went past kDataLineBytesMax without ending
};

// The next line of `socket`, kept in `line` (the view is valid until the
// next line is read into it). Carriage returns are dropped wherever they stand; a
// line feed or a zero byte ends the line; at most kReplyTextMax characters
// are kept and the rest of a longer line is dropped. Nothing (the
// characters of an unfinished last line lost) at the end of the data, after
// the reply time limit, on break D or an error, or when a line passes
// kDataLineBytesMax; `why` then tells which.
std::optional<std::string_view> ReadDataLine(Socket& socket, std::string& line, DataLineEnd& why);
std::optional<std::string_view> ReadDataLine(Socket& socket, std::string& line);

}  // namespace vorlix
