#pragma once
// The rows a program keeps for a list: the file list, the log, the site
// list. They are plain records, so that the layers below the windows can
// build and order them; a list view of the toolkit reads them in place
// (ui/toolkit/ListView.h), without a copy.
#include <cstddef>
#include <string>
#include <vector>

namespace vorlix {

// A loaded bitmap image; 0 is "no image".
using ImageId = int;
constexpr ImageId kNoImage = 0;

struct ListCell {
    std::string text;
    ImageId image = kNoImage;  // shown before the text (or alone)
    bool centred = false;
    std::string tooltip = {};  // shown when the pointer rests on the cell
};

struct ListRow {
    std::vector<ListCell> cells;  // one per column; missing cells are empty
    bool tagged = false;          // selected ("tagged") by the user or the program
    bool hidden = false;          // kept in the list, not shown
    bool readOnly = false;        // cannot be selected
    bool emphasised = false;      // drawn in the emphasis pen (a directory)
    void* userData = nullptr;     // the program's own pointer (a directory entry); never owned by the row
};

using RowList = std::vector<ListRow>;

// Rows whose texts another record of the program already holds may leave
// `cells` empty: the view then asks the list's cell source for each cell it
// draws, so a listing of 100,000 entries keeps no second copy of its texts.
using CellSource = ListCell (*)(const ListRow& row, size_t column);

}  // namespace vorlix
