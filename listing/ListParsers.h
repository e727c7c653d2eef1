#pragma once
// Listing lines of the three server families, and the plain names of an
// NLST listing. Each parser adds at most one entry per line and answers
// whether the listing goes on. A parser that cannot read the server's
// format sets `nameOnly` and answers LINE_STOP: the reader then fetches the
// directory again as plain names (the name-only fallback). LINE_STOP with
// `nameOnly` unchanged ends the listing, keeping what was read.
#include <ctime>
#include <string>
#include <string_view>

#include "listing/ListingBuilder.h"

namespace vorlix {

enum ListLineResult : int { LINE_NEXT = 0, LINE_STOP = 1 };

// The site's operating-system type (the site record's VMSDIR).
enum ListingOs : int { OS_UNIX = 0, OS_VMS = 1, OS_DOS = 2 };

// Field codes of a UNIX line template; any other byte must appear as is.
enum UnixField : char {
    FIELD_MODE = 1,
    FIELD_LINKS = 2,
    FIELD_OWNER = 3,
    FIELD_GROUP = 4,
    FIELD_SIZE = 5,
    FIELD_MONTH = 6,
    FIELD_DAY = 7,
    FIELD_TIME_OR_YEAR = 8,
    FIELD_NAME = 9,
    FIELD_BLANKS = ' ',
};
// "ls -l": mode, links, owner, group, size, month, day, time or year, name.
extern const std::string_view kUnixListTemplate;

// A long VMS name stands alone on its line; the rest follows on the next.
struct VmsPendingName {
    bool pending = false;
    std::string name;
};

int ParseUnixLine(ListingBuilder& list, std::string_view fieldTemplate, std::string_view line, bool& nameOnly);
int ParseVmsLine(ListingBuilder& list, VmsPendingName& pendingName, std::string_view line, bool& nameOnly,
                 std::time_t now);
int ParseDosLine(ListingBuilder& list, std::string_view line, bool& nameOnly, std::time_t now);
int ParseNameLine(ListingBuilder& list, std::string_view line);

// The parser of one listing: the site's type, the clock for the age rule of
// VMS and DOS dates, and a VMS name pending from the previous line.
class ListParser {
public:
    ListParser(int osType, std::time_t now) : osType_(osType), now_(now) {}

    int ParseListLine(ListingBuilder& list, std::string_view line, bool& nameOnly);

private:
    int osType_;
    std::time_t now_;
    VmsPendingName vmsPending_;
};

}  // namespace vorlix
