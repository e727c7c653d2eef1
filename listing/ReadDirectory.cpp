#include "listing/ReadDirectory.h"

#include <ctime>
#include <new>
#include <optional>

#include "ftp/DataConnection.h"
#include "ftp/FtpConnection.h"
#include "ftp/LostConnection.h"
#include "ftp/ReadDataLine.h"
#include "ftp/SocketReader.h"
#include "ftp/StartListing.h"
#include "listing/ListingError.h"
#include "listing/ListingLines.h"
#include "platform/CatalogTexts.h"

namespace vorlix {

namespace {

// Feeds the lines of `data` until the listing ends or asks to be fetched
// again.
ListingStep ReadLines(int data, ListingLines& lines) {
    for (;;) {
        const std::optional<std::string_view> line = ReadDataLine(data);
        if (!line) return ListingStep::End;
        const ListingStep step = lines.Feed(*line);
        if (step != ListingStep::Next) return step;
    }
}

}  // namespace

std::unique_ptr<DirList> ReadDirectory(int osType, const SortOrder& order) {
    std::optional<ListingLines> lines;
    try {
        lines.emplace(osType, order, std::time(nullptr));
    } catch (const std::bad_alloc&) {
        ReportListingError(MSG_OUT_OF_MEMORY);
        return nullptr;
    }
    // At most twice: the second time as names, which never asks again.
    for (;;) {
        const int data = StartListing(lines->NameOnly());
        if (data < 0) break;
        const ListingStep step = ReadLines(data, *lines);
        if (step == ListingStep::Refetch) DiscardInput(data);
        CloseDataAndReply(data);
        if (step != ListingStep::Refetch) break;
    }
    if (ftpConnection.timedOut != 0) {
        LostConnection();
        return nullptr;
    }
    return lines->Finish();
}

}  // namespace vorlix
