#pragma once
// The server's own wording of the last reply, for log texts.
#include <string>
#include <string_view>

namespace vorlix {

class ControlConnection;

// The part of replyText after the first `c`, up to a line feed if one
// follows; `fallback` when replyText holds no `c`.
std::string ReplyTextAfter(const ControlConnection& connection, char c, std::string_view fallback);

// The last line of the last reply as a person reads it: code and text,
// without its line end; empty when there was none.
std::string LastReplyLine(const ControlConnection& connection);

// `failure`, what it was about, and the server's last reply when there is
// one: "Delete failed!\nold.txt: The server said: 550 Permission denied".
std::string FailureWithReply(const ControlConnection& connection, std::string_view failure,
                             std::string_view subject);

}  // namespace vorlix
