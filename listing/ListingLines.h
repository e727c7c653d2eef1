#pragma once
// The lines of one directory listing as the reader takes them off the data
// connection: the end marks, the lines that carry no entry, and the switch
// to a name-only listing when the parser cannot read the server's format.
#include <cstddef>
#include <ctime>
#include <limits>
#include <memory>
#include <string_view>

#include "listing/ListParsers.h"

namespace vorlix {

enum class ListingStep {
    Next,     // go on with the next line
    End,      // the listing ends here
    Refetch,  // drain and close the data connection, then list again with NLST
    Full,     // an entry came past the limit: stop reading, keep what was read
};

class ListingLines {
public:
    // At most `maxEntries` entries are kept (see ListingBuilder).
    ListingLines(int osType, const SortOrder& order, std::time_t now,
                 size_t maxEntries = std::numeric_limits<size_t>::max());

    // Ask for NLST rather than LIST: set once the fallback happened, which
    // is at most once per listing.
    bool NameOnly() const { return nameOnly_; }
    // One line without its line end. After Refetch the entries read so far
    // are gone and the lines of the name listing follow.
    ListingStep Feed(std::string_view line);
    // The entries read, in the list's order.
    std::unique_ptr<DirList> Finish() { return builder_.Finish(); }

private:
    int osType_;
    ListParser parser_;
    ListingBuilder builder_;
    bool nameOnly_ = false;
    bool headingSkipped_ = false;
};

}  // namespace vorlix
