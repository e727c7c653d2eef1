#include "listing/ListingLines.h"

namespace vorlix {

ListingLines::ListingLines(int osType, const SortOrder& order, std::time_t now, size_t maxEntries)
    : osType_(osType), parser_(osType, now), builder_(order, maxEntries) {}

ListingStep ListingLines::Feed(std::string_view line) {
    // Some servers send their final reply down the data connection.
    if (line.starts_with("226") || line.starts_with("250")) return ListingStep::End;
    if (line.empty()) return ListingStep::Next;
    // A VMS listing opens with the directory's name.
    if (osType_ == OS_VMS && !nameOnly_ && !headingSkipped_) {
        headingSkipped_ = true;
        return ListingStep::Next;
    }
    // VMS "Total of 12 files", and summaries like it.
    if (line.starts_with("Total ")) return ListingStep::Next;
    const bool wasNameOnly = nameOnly_;
    const int result = parser_.ParseListLine(builder_, line, nameOnly_);
    if (builder_.Full()) return ListingStep::Full;
    if (result == LINE_NEXT) return ListingStep::Next;
    if (nameOnly_ == wasNameOnly) return ListingStep::End;
    builder_.Finish();  // dropped: the name listing replaces it
    return ListingStep::Refetch;
}

}  // namespace vorlix
