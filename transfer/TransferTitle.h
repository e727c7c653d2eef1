#pragma once
// The transfer window's title: how many tagged files of the batch are left
// and how much they hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ListRows.h"

namespace vorlix {

struct FilesLeft {
    long count = 0;
    int64_t bytes = 0;
};

// The size a row stands for (its directory entry's), negative when unknown.
// The batch code knows the entry type behind a row's user data.
using RowSize = int64_t (*)(const ListRow& row);

// Tagged rows from `from` to the end of `rows`, with their positive sizes.
FilesLeft CountFilesLeft(const RowList& rows, size_t from, RowSize sizeOf);

// "Vorlix - %ld file(s) left (%ld %s)".
std::string FormatTransferTitle(const FilesLeft& left);

// A directory tree's progress: the files fetched (or passed over) of the
// files its listings have shown so far.
struct TreeFiles {
    long done = 0;
    long found = 0;
};

// "Vorlix - %ld of %ld file(s) of the tree fetched".
std::string FormatTreeTitle(const TreeFiles& files);

}  // namespace vorlix
