#pragma once
// What a double-click on a row of the file list does with its entry: a
// directory is entered, a file (or a link to one) downloaded.
#include <cstddef>

namespace vorlix {

// Opens the entry of row `index` of the shown list, with the busy pointer.
void OpenListEntry(size_t index);

}  // namespace vorlix
