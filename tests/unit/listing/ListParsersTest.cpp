// The listing parsers: one real-world line per row, with the entry it gives.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "CaseName.h"
#include "listing/DirEntry.h"
#include "listing/ListParsers.h"
#include "listing/ListingError.h"
#include "listing/ListingLines.h"
#include "listing/ModeString.h"

namespace vorlix {
namespace {

// 15 June 2026, noon UTC: entries of 1997 are old, those of May 2026 recent.
std::time_t Now() {
    // timegm reads the fields as UTC, so the instant does not depend on the machine's time zone;
    // year 126 and month 5 are 2026 and June in std::tm terms.
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 5;
    t.tm_mday = 15;
    t.tm_hour = 12;
    return timegm(&t);
}

struct Expected {
    std::string name;
    std::string date;
    std::string owner;
    std::string group;
    uint32_t mode;
    int64_t size;
};

// lastResult is what the final line returns; fallsBack is the nameOnly flag expected once all
// lines are fed.
struct LineCase {
    std::string name;
    int os;
    std::vector<std::string> lines;
    std::vector<Expected> entries;  // in the list's order (by name)
    int lastResult = LINE_NEXT;
    bool fallsBack = false;
};

class ListLine : public ::testing::TestWithParam<LineCase> {};

// All lines go through one parser and one flag, so a case can span lines; the builder orders the
// entries by name before they are compared.
TEST_P(ListLine, GivesItsEntry) {
    const LineCase& c = GetParam();
    ListingBuilder builder{SortOrder{}};
    ListParser parser(c.os, Now());
    bool nameOnly = false;
    int result = LINE_NEXT;
    for (const std::string& line : c.lines) result = parser.ParseListLine(builder, line, nameOnly);
    EXPECT_EQ(result, c.lastResult);
    EXPECT_EQ(nameOnly, c.fallsBack);
    const auto list = builder.Finish();
    ASSERT_EQ(list->rows.size(), c.entries.size());
    for (size_t i = 0; i < c.entries.size(); ++i) {
        const DirEntry& e = *list->Entry(i);
        const Expected& x = c.entries[i];
        EXPECT_EQ(e.name, x.name) << i;
        EXPECT_EQ(e.date.value_or("<none>"), x.date) << i;
        EXPECT_EQ(e.owner.value_or("<none>"), x.owner) << i;
        EXPECT_EQ(e.group.value_or("<none>"), x.group) << i;
        EXPECT_EQ(e.mode, x.mode) << std::hex << e.mode << " " << i;
        EXPECT_EQ(e.size, x.size) << i;
    }
}

// The text expected where a format gives no owner or group.
const char* const U = "unknown";

// Dates come out padded to a fixed width, so Feb 29 2024 becomes Feb 29  2024. Device lines give
// size -1, their size column holding two numbers. The . and .. lines and total lines give no entry
// but keep going. Malformed lines return LINE_STOP and set nameOnly.
INSTANTIATE_TEST_SUITE_P(Unix, ListLine, ::testing::Values(
    LineCase{"Directory", OS_UNIX, {"drwxr-xr-x   2 ftp      ftp           512 Jan  5 12:34 pub"},
             {{"pub", "Jan  5 12:34", "ftp", "ftp", 0x41ED, 512}}},
    LineCase{"OldFileShowsYear", OS_UNIX, {"-rw-r--r--   1 root     wheel    1048576 Mar 17  2003 ls-lR.gz"},
             {{"ls-lR.gz", "Mar 17  2003", "root", "wheel", 0x81A4, 1048576}}},
    LineCase{"LinkKeepsArrowAndTarget", OS_UNIX, {"lrwxrwxrwx   1 root     root            7 Sep  1  2020 lib -> usr/lib"},
             {{"lib -> usr/lib", "Sep  1  2020", "root", "root", 0xA1FF, 7}}},
    LineCase{"CharacterDeviceHasNoSize", OS_UNIX, {"crw-rw-rw-   1 root     root       1,   3 Jun 10 09:15 null"},
             {{"null", "Jun 10 09:15", "root", "root", 0x21B6, -1}}},
    LineCase{"BlockDeviceIsShownAsDirectory", OS_UNIX, {"brw-rw----   1 root     disk       8,   0 Jun 10 09:15 sda"},
             {{"sda", "Jun 10 09:15", "root", "disk", 0x61B0, -1}}},
    LineCase{"SetuidStickyAndAcl", OS_UNIX, {"drwsr-s--t+  3 a b 4096 Feb 29 2024 tmp"},
             {{"tmp", "Feb 29  2024", "a", "b", 0x41E9, 4096}}},
    LineCase{"SizeAbove4GiB", OS_UNIX, {"-rw-r--r-- 1 u g 5368709120 Dec 31 23:59 big.iso"},
             {{"big.iso", "Dec 31 23:59", "u", "g", 0x81A4, 5368709120}}},
    LineCase{"BlanksInNameKept", OS_UNIX, {"-rw-r--r-- 1 u g 10 Jan  1  1999 two  words  "},
             {{"two  words  ", "Jan  1  1999", "u", "g", 0x81A4, 10}}},
    LineCase{"TypeOnlyMode", OS_UNIX, {"d 0 u g 0 Jan 1 2000 x"},
             {{"x", "Jan  1  2000", "u", "g", 0x4000, 0}}},
    LineCase{"DotsGiveNoEntry", OS_UNIX,
             {"drwxr-xr-x 2 u g 512 Jan 5 12:34 .", "drwxr-xr-x 2 u g 512 Jan 5 12:34 .."}, {}},
    LineCase{"TotalGivesNoEntryNoFallback", OS_UNIX, {"total 1234"}, {}},
    LineCase{"PermissionsAloneFallBack", OS_UNIX, {"drwxr-xr-x"}, {}, LINE_STOP, true},
    LineCase{"UnknownFormatFallsBack", OS_UNIX, {"Volume in drive C has no label"}, {}, LINE_STOP, true},
    LineCase{"UpperCaseSetuidFallsBack", OS_UNIX, {"-rwSr--r-- 1 u g 1 Jan 1 2000 f"}, {}, LINE_STOP, true},
    LineCase{"LineEndingEarlyFallsBack", OS_UNIX, {"-rw-r--r-- 1 u g 1 Jan"}, {}, LINE_STOP, true},
    LineCase{"EmptyLineFallsBack", OS_UNIX, {""}, {}, LINE_STOP, true}),
    test::CaseName{});

// Names are lowered and lose their version, and sizes count 512-byte blocks, so 5 blocks give
// 2560. Dates older than half a year show the year, recent ones the time with seconds. A long name
// may stand alone, with its fields on the next line. Several faults end the listing with LINE_STOP
// but no fallback; only a protection cut short falls back.
INSTANTIATE_TEST_SUITE_P(Vms, ListLine, ::testing::Values(
    LineCase{"FileOlderThanHalfAYear", OS_VMS,
             {"README.TXT;3              5  24-JAN-1997 12:34:56 [SYSTEM]  (RWED,RWED,RE,)"},
             {{"readme.txt", "Jan 24  1997", "[SYSTEM]", U, 0x81E8, 2560}}},
    LineCase{"OwnerMustFollowTimeAfterOneBlank", OS_VMS,
             {"README.TXT;3  5  24-JAN-1997 12:34:56  [SYSTEM]  (RWED,RWED,RE,)"}, {}, LINE_STOP, false},
    LineCase{"RecentFileShowsTime", OS_VMS,
             {"LOGIN.COM;12  2  10-MAY-2026 08:05:00 [GROUP,USER] (RWED,RWED,R,R)"},
             {{"login.com", "May 10 08:05:00", "[GROUP,USER]", U, 0x81E4, 1024}}},
    LineCase{"DirectoryDropsDirAndVersion", OS_VMS,
             {"SUBDIR.DIR;1  1  1-FEB-2000 10:00:00 [SYSTEM] (RWE,RWE,RE,E)"},
             {{"subdir", "Feb  1  2000", "[SYSTEM]", U, 0x41E9, 512}}},
    LineCase{"LongNameOnItsOwnLine", OS_VMS,
             {"A_VERY_LONG_FILE_NAME_INDEED.TXT;1", "      3  2-MAR-1998 11:11:11 [X] (RWED,RWED,RWED,RWED)"},
             {{"a_very_long_file_name_indeed.txt", "Mar  2  1998", "[X]", U, 0x81FF, 1536}}},
    LineCase{"NoSizeField", OS_VMS, {"X.Y;1  2-MAR-1998 11:11:11 [X] (,RW,,)"},
             {{"x.y", "Mar  2  1998", "[X]", U, 0x8180, -1}}},
    LineCase{"EmptyProtectionGivesNoEntry", OS_VMS, {"X.Y;1 1 2-MAR-1998 11:11:11 [X] (,,,)"}, {}},
    LineCase{"UsedSlashAllocatedEndsListing", OS_VMS, {"X.Y;1 1/3 2-MAR-1998 11:11:11 [X] (RWED,RWED,,)"},
             {}, LINE_STOP, false},
    LineCase{"MissingProtectionEndsListing", OS_VMS, {"X.Y;1 1 2-MAR-1998 11:11:11 [X] RWED"}, {}, LINE_STOP, false},
    LineCase{"ProtectionCutShortFallsBack", OS_VMS, {"X.Y;1 1 2-MAR-1998 11:11:11 [X] (RWED"}, {}, LINE_STOP, true}),
    test::CaseName{});

// The <dir> marker must be lower case and gives size -1; the weekday is dropped and the date
// rearranged, and June 7 is recent next to Now, so it shows its time.
INSTANTIATE_TEST_SUITE_P(Dos, ListLine, ::testing::Values(
    LineCase{"Directory", OS_DOS, {"<dir>        WINNT  Mon Jan 24 12:34:56 1997"},
             {{"winnt", "Jan 24  1997", U, U, 0x4000, -1}}},
    LineCase{"RecentFile", OS_DOS, {"2560  README.TXT  Sun Jun  7 08:00:00 2026"},
             {{"readme.txt", "Jun  7 08:00:00", U, U, 0x8000, 2560}}},
    LineCase{"UpperCaseDirMarkerFallsBack", OS_DOS, {"<DIR> X Mon Jan 24 12:34:56 1997"}, {}, LINE_STOP, true},
    LineCase{"CutShortFallsBack", OS_DOS, {"12 NAME Mon Jan"}, {}, LINE_STOP, true}),
    test::CaseName{});

// With os 3 even a valid Unix line gives LINE_STOP, no entry and no fallback.
INSTANTIATE_TEST_SUITE_P(OtherOs, ListLine, ::testing::Values(
    LineCase{"EveryListingEmpty", 3, {"-rw-r--r-- 1 u g 1 Jan 1 2000 f"}, {}, LINE_STOP, false}),
    test::CaseName{});

// nameOnly starts true, so each line is read as a name: blanks are trimmed and only the first word
// is kept. A trailing slash marks a directory and stays in the name, anything else becomes a link,
// and .. is kept. As two shows, such entries get size -1 and the date unknown.
TEST(NameLine, TrailingSlashIsDirectoryElseLink) {
    ListingBuilder builder{SortOrder{}};
    ListParser parser(OS_UNIX, Now());
    bool nameOnly = true;
    for (const char* line : {"  file.txt  ", "sub/", "   ", "..", "two words"})
        EXPECT_EQ(parser.ParseListLine(builder, line, nameOnly), LINE_NEXT);
    const auto list = builder.Finish();
    ASSERT_EQ(list->rows.size(), 4u);  // the line of blanks names nothing
    // Directories come first, then byte order: sub/, then .., file.txt and two.
    EXPECT_EQ(list->Entry(0)->name, "sub/");
    EXPECT_EQ(list->Entry(0)->mode, MODE_DIRECTORY);
    EXPECT_EQ(list->Entry(1)->name, "..");
    EXPECT_EQ(list->Entry(2)->name, "file.txt");
    EXPECT_EQ(list->Entry(2)->mode, MODE_LINK);
    EXPECT_EQ(list->Entry(3)->name, "two");
    EXPECT_EQ(list->Entry(3)->size, -1);
    EXPECT_EQ(list->Entry(3)->date, "unknown");
}

struct ModeCase {
    std::string name;
    std::string text;
    int32_t mode;
};
class ModeString : public ::testing::TestWithParam<ModeCase> {};
// nameOnly must be set exactly when the result is -1, and left false otherwise.
TEST_P(ModeString, Parses) {
    bool nameOnly = false;
    EXPECT_EQ(ParseModeString(GetParam().text, nameOnly), GetParam().mode);
    EXPECT_EQ(nameOnly, GetParam().mode == -1);
}
// A full ten-character string needs one more character after it, so -rwxrwxrwx alone fails while a
// lone s passes; total gives 0 rather than a failure, and upper-case L or T fails.
INSTANTIATE_TEST_SUITE_P(Table, ModeString, ::testing::Values(
    ModeCase{"Plain", "-rw-r--r-- ", 0x81A4},
    ModeCase{"PlusAfter", "drwxrwxrwx+", 0x41FF},
    ModeCase{"LockLetter", "-rwl--l--l.", 0x8180},
    ModeCase{"SocketAlone", "s", 0xC000},
    ModeCase{"TypeThenTab", "p\tx", 0x1000},
    ModeCase{"Total", "total 12", 0},
    ModeCase{"TypoOfTotal", "totl", -1},
    ModeCase{"UpperL", "L---------x", -1},
    ModeCase{"UpperT", "-rwxrwxrwT ", -1},
    ModeCase{"ShortString", "-rwx", -1},
    ModeCase{"NothingAfter", "-rwxrwxrwx", -1},
    ModeCase{"Empty", "", -1}),
    test::CaseName{});

// Only the first arrow cuts; one at the very start leaves the text whole.
TEST(LinkNameTest, CutsAtTheFirstArrow) {
    EXPECT_EQ(LinkName("lib -> usr/lib"), "lib");
    EXPECT_EQ(LinkName("a -> b -> c"), "a");
    EXPECT_EQ(LinkName("->x"), "->x");
    EXPECT_EQ(LinkName("plain"), "plain");
}

// Total lines, blank lines and summaries give Next without an entry, and a reply line such as 226
// Transfer complete gives End.
TEST(ListingLinesTest, ReplyLinesEndAndSummariesAreSkipped) {
    ListingLines lines(OS_UNIX, SortOrder{}, Now());
    EXPECT_EQ(lines.Feed("total 8"), ListingStep::Next);
    EXPECT_EQ(lines.Feed(""), ListingStep::Next);
    EXPECT_EQ(lines.Feed("Total 3 files"), ListingStep::Next);
    EXPECT_EQ(lines.Feed("-rw-r--r-- 1 u g 1 Jan 1 2000 f"), ListingStep::Next);
    EXPECT_EQ(lines.Feed("226 Transfer complete"), ListingStep::End);
    EXPECT_EQ(lines.Finish()->rows.size(), 1u);
}

// The heading line and the closing total both pass as Next, leaving the one file.
TEST(ListingLinesTest, VmsHeadingSkippedOnce) {
    ListingLines lines(OS_VMS, SortOrder{}, Now());
    EXPECT_EQ(lines.Feed("Directory DISK$USER:[FTP]"), ListingStep::Next);
    EXPECT_EQ(lines.Feed("A.B;1 1 2-MAR-1998 11:11:11 [X] (RWED,RWED,,)"), ListingStep::Next);
    EXPECT_EQ(lines.Feed("Total of 1 file, 1 block."), ListingStep::Next);
    EXPECT_EQ(lines.Finish()->rows.size(), 1u);
}

// The fallback drops what was read before it: the final list holds only the two name lines, and
// the odd line yields its first word, 01-02-03, which sorts before a.
TEST(ListingLinesTest, UnreadableLineRefetchesNamesOnce) {
    ListingLines lines(OS_UNIX, SortOrder{}, Now());
    EXPECT_EQ(lines.Feed("-rw-r--r-- 1 u g 1 Jan 1 2000 kept-until-fallback"), ListingStep::Next);
    EXPECT_FALSE(lines.NameOnly());
    EXPECT_EQ(lines.Feed("01-02-03  10:00AM   <DIR>  x"), ListingStep::Refetch);
    EXPECT_TRUE(lines.NameOnly());
    // The name listing: every line is a name, even one that looks odd.
    EXPECT_EQ(lines.Feed("a"), ListingStep::Next);
    EXPECT_EQ(lines.Feed("01-02-03  10:00AM   <DIR>  x"), ListingStep::Next);
    EXPECT_EQ(lines.Feed("250 done"), ListingStep::End);
    const auto list = lines.Finish();
    ASSERT_EQ(list->rows.size(), 2u);
    EXPECT_EQ(list->Entry(0)->name, "01-02-03");
    EXPECT_EQ(list->Entry(1)->name, "a");
}

// A used/allocated size ends the listing with End, not Refetch, and the entry read before it
// stays.
TEST(ListingLinesTest, VmsPunctuationErrorEndsKeepingEntries) {
    ListingLines lines(OS_VMS, SortOrder{}, Now());
    lines.Feed("Directory X");
    EXPECT_EQ(lines.Feed("A.B;1 1 2-MAR-1998 11:11:11 [X] (RWED,RWED,,)"), ListingStep::Next);
    EXPECT_EQ(lines.Feed("C.D;1 1/2 2-MAR-1998 11:11:11 [X] (RWED,RWED,,)"), ListingStep::End);
    EXPECT_FALSE(lines.NameOnly());
    EXPECT_EQ(lines.Finish()->rows.size(), 1u);
}

}  // namespace
}  // namespace vorlix
