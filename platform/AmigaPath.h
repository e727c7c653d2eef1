#pragma once
// AmigaDOS path text: joining, the file part, and the rule that turns a
// remote name into a local one.
//
// An AmigaDOS path is "Volume:dir/dir/file" or relative "dir/file"; a ':'
// ends the volume (or assign) part, a leading '/' or an empty component
// ("a//b") steps to the parent. A path that begins with '/' is taken as a
// Linux absolute path wherever a drawer is asked for.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// Joins `file` to the drawer `dir` the way dos.library's AddPart does:
//   - `file` with a ':' (an absolute AmigaDOS path) replaces `dir`;
//   - an empty `file` leaves `dir` as it is;
//   - each leading '/' of `file` removes the last component of `dir`
//     ("Work:a/b" + "/c" is "Work:a/c"); where `dir` has no component left
//     ("Work:" or ""), the remaining '/' stay in the result ("Work:/c");
//   - the rest is appended with one '/' between, none after a ':' or '/'
//     ("RAM:" + "x" is "RAM:x").
// When `dir` is a Linux path (begins with '/'), `file` beginning with '/'
// is a Linux absolute path and replaces `dir`; otherwise it is appended with
// one '/' between ("/" + "x" is "/x").
std::string AddPart(std::string_view dir, std::string_view file);

// AddPart within a length limit: `size` counts a terminator, so the result
// may hold at most size - 1 characters. False, with `dir` unchanged, when
// it would be longer; a path is never cut short.
bool AddPart(std::string& dir, std::string_view file, size_t size);

// The text after the last '/' or ':' ("Work:a/b.txt" gives "b.txt",
// "RAM:" gives "").
std::string_view FilePart(std::string_view path);
// The text before the file part, without the '/' that separated them
// ("Work:a/b.txt" gives "Work:a", "Work:b" gives "Work:", "b" gives "",
// "/x" gives "/").
std::string_view PathPart(std::string_view path);

// The local file or drawer name for a remote name: its final component
// (the text after the last '/' or ':'). None for ".", ".." and the empty
// name, which must never become local names.
std::optional<std::string> LocalNameFromRemote(std::string_view remoteName);

}  // namespace vorlix
