#pragma once
// The permission string at the start of a UNIX listing line ("drwxr-xr-x").
#include <cstdint>
#include <string_view>

namespace vorlix {

// Type and permission bits; 0 for a "total" line; -1 (setting `nameOnly`)
// when the text is not a permission string.
int32_t ParseModeString(std::string_view text, bool& nameOnly);

}  // namespace vorlix
