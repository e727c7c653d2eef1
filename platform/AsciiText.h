#pragma once
// Letter case and blanks of the ASCII letters only: names, keywords and
// commands compare this way whatever the user's locale.
#include <string>
#include <string_view>

namespace vorlix {

// Space, tab, carriage return or line feed.
bool IsBlank(char c);

char LowerAscii(char c);
char UpperAscii(char c);
std::string UpperAscii(std::string_view text);

// Equal when only the letter case of ASCII letters differs.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace vorlix
