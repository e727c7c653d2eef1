#pragma once
// The rules that change which rows of a listing are shown and tagged after
// it was made: the "Show dot-files" switch and tagging by pattern.
#include <cstddef>
#include <optional>
#include <string_view>

#include "listing/DirList.h"

namespace vorlix {

// "Show dot-files" switched: off hides every row whose name begins with '.'
// and untags it; on shows every row and keeps the tags.
void ApplyDotFileSwitch(DirList& list, bool showDotFiles);

// Tags every shown row whose name matches the AmigaDOS `pattern`, letter
// case ignored; never untags. The number of rows newly tagged, or none when
// the pattern does not compile.
std::optional<size_t> TagByPattern(DirList& list, std::string_view pattern);

}  // namespace vorlix
