#include "listing/fetch/ReadDirectory.h"

#include <ctime>
#include <limits>
#include <new>
#include <optional>

#include "ftp/ConnectionEnd.h"
#include "ftp/ControlConnection.h"
#include "ftp/ReadDataLine.h"
#include "ftp/StartListing.h"
#include "listing/ListingError.h"
#include "listing/ListingLines.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/LogLine.h"

namespace vorlix {

namespace {

// Feeds the lines of `data` until the listing ends, asks to be fetched
// again or must stop; a line that would not end stops it too.
ListingStep ReadLines(ControlConnection& c, Socket& data, ListingLines& lines) {
    for (;;) {
        DataLineEnd why = DataLineEnd::Closed;
        const std::optional<std::string_view> line = ReadDataLine(data, c.replyText, why);
        if (!line) {
            if (why != DataLineEnd::TooLong) return ListingStep::End;
            LogLine(FormatText(GetString(MSG_LISTING_LINE_TOO_LONG), static_cast<unsigned long>(kDataLineBytesMax)));
            return ListingStep::Full;
        }
        const ListingStep step = lines.Feed(*line);
        if (step != ListingStep::Next) return step;
    }
}

}  // namespace

std::unique_ptr<DirList> ReadDirectory(ControlConnection& c, const SortOrder& order, size_t maxEntries) {
    // Settings that were never read hold 0: no limit then.
    if (maxEntries == 0) maxEntries = std::numeric_limits<size_t>::max();
    std::optional<ListingLines> lines;
    try {
        lines.emplace(c.remote.osType, order, std::time(nullptr), maxEntries);
    } catch (const std::bad_alloc&) {
        ReportListingError(MSG_OUT_OF_MEMORY);
        return nullptr;
    }
    bool stopped = false;
    // At most twice: the second time as names, which never asks again.
    for (;;) {
        Socket* const data = StartListing(c, lines->NameOnly());
        if (data == nullptr) break;
        const ListingStep step = ReadLines(c, *data, *lines);
        if (step == ListingStep::Full) {
            // The rest may never end: the data connection is cut rather
            // than drained.
            StopTextRead(c);
            stopped = true;
            break;
        }
        if (step == ListingStep::Refetch) data->DiscardInput();
        static_cast<void>(c.CloseDataAndReply());
        if (step != ListingStep::Refetch) break;
    }
    if (c.timedOut != 0) {
        LostConnection(c);
        return nullptr;
    }
    std::unique_ptr<DirList> list = lines->Finish();
    if (stopped) {
        list->stoppedAfter = list->rows.size();
        LogLine(FormatText(GetString(MSG_LISTING_STOPPED), static_cast<unsigned long>(list->rows.size())));
    }
    return list;
}

}  // namespace vorlix
