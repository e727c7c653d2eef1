#pragma once
// Length limits of text fields count characters, not bytes: a UTF-8 text
// is cut between characters, never inside one.
#include <string>
#include <string_view>

namespace vorlix::toolkit {

// The first `maxChars` characters of `text`; a negative maxChars means no limit.
std::string CutToChars(std::string_view text, int maxChars);

}  // namespace vorlix::toolkit
