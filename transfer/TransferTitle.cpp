/*
 * Builds the transfer window's title from the batch's tagged rows or from a tree's counters. Row
 * sizes come through a function the caller passes in, so this code needs no knowledge of what the
 * rows hold.
 */
#include "transfer/TransferTitle.h"

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/SaturatingSum.h"
#include "platform/SizeDisplay.h"

namespace vorlix {

FilesLeft CountFilesLeft(const RowList& rows, size_t from, RowSize sizeOf) {
    FilesLeft left;
    for (size_t i = from; i < rows.size(); ++i) {
        if (!rows[i].tagged) continue;
        ++left.count;
        const int64_t size = sizeOf(rows[i]);
        // Unknown (negative) and zero sizes add nothing, and the sum saturates rather than
        // wrapping.
        if (size > 0) left.bytes = SaturatingAdd(left.bytes, size);
    }
    return left;
}

std::string FormatTransferTitle(const FilesLeft& left) {
    const SizeDisplay shown = ShowSize(left.bytes);
    return FormatText(GetString(MSG_TRANSFER_TITLE), left.count, static_cast<long>(shown.amount), shown.unit);
}

std::string FormatTreeTitle(const TreeFiles& files) {
    return FormatText(GetString(MSG_TREE_TITLE), files.done, files.found);
}

}  // namespace vorlix
