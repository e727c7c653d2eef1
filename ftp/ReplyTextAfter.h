#pragma once
// The server's own wording of the last reply, for log texts.
#include <string>
#include <string_view>

namespace vorlix {

// The part of replyText after the first `c`, up to a line feed if one
// follows; `fallback` when replyText holds no `c`.
std::string ReplyTextAfter(char c, std::string_view fallback);

}  // namespace vorlix
