#pragma once
// Server text on its way to a terminal: control bytes written out, so that
// a hostile server cannot move the cursor, retitle the window or hide a
// line with escape sequences.
#include <string>
#include <string_view>

namespace vorlix {

// Backslash, carriage return and line feed as \\, \r and \n; every other
// byte below 32 but tab, and DEL, as \xNN (two lowercase hex digits).
// Anything else, UTF-8 included, stays as it is.
std::string EscapeControlBytes(std::string_view text);

// For text a person reads on a terminal: the same for control bytes (\r,
// \xNN), but a backslash stays as it is, and with `keepLineFeeds` so do
// line feeds, which then break the text into its lines.
std::string ShowControlBytes(std::string_view text, bool keepLineFeeds);

}  // namespace vorlix
