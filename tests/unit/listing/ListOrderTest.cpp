// The order of the file list: single inserts, whole listings, re-sorting,
// date keys, and the rows' dot-file rule.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "SettingsGlobalsGuard.h"
#include "listing/ListOrder.h"
#include "listing/ListingBuilder.h"

namespace vorlix {
namespace {

// Years count from 1900 and months from 0, as in std::tm: the DateKey tests below use 126 years
// for 2026 and treat June as the current month.
const StartDay kToday{126, 5};  // June 2026

// Dereferences every row's entry, so it suits only lists without message rows.
std::vector<std::string> Names(const DirList& list) {
    std::vector<std::string> names;
    for (size_t i = 0; i < list.rows.size(); ++i) names.push_back(list.Entry(i)->name);
    return names;
}

// ASSERT_TRUE in a void helper leaves only this helper on failure; the calling test runs on with
// the entry missing.
void Add(DirList& list, const std::string& name, uint32_t mode, const SortOrder& order, const char* date = "Jan  1 2000") {
    ASSERT_TRUE(AddEntry(list, name, date, "u", "g", mode, 1, order));
}

// The block device counts as a directory and sorts with zz; names compare by byte, so Zebra
// precedes aa, and the link goes among the files.
TEST(InsertByName, DirectoriesFirstThenNames) {
    DirList list;
    const SortOrder order{};
    Add(list, "aa", MODE_FILE, order);
    Add(list, "zz", MODE_DIRECTORY, order);
    Add(list, "Zebra", MODE_FILE, order);
    Add(list, "dev", MODE_BLOCK_DEVICE, order);  // has the directory bit
    Add(list, "link", MODE_LINK, order);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"dev", "zz", "Zebra", "aa", "link"}));
}

// Ignoring case puts Zebra after both apples, where byte order would put it first.
TEST(InsertByName, IgnoreCasePutsZAfterA) {
    DirList list;
    const SortOrder order{.ignoreCase = true, .today = kToday};
    Add(list, "Zebra", MODE_FILE, order);
    Add(list, "apple", MODE_FILE, order);
    Add(list, "APPLE", MODE_FILE, order);  // equal names keep their arrival
    EXPECT_EQ(Names(list), (std::vector<std::string>{"apple", "APPLE", "Zebra"}));
}

// Arrival order is 0: Feb, 1: Jan, 2: Feb. Ascending puts 2 after its equal 0, giving 1 0 2;
// newest first puts 2 before 0, giving 2 0 1.
TEST(InsertByDate, AscendingAfterEqualsDescendingBeforeThem) {
    const char* dates[] = {"Feb  1  1999", "Jan  1  1999", "Feb  1  1999"};
    DirList oldest, newest;
    for (int i = 0; i < 3; ++i) {
        Add(oldest, std::to_string(i), MODE_FILE, {.mode = SORT_BY_DATE, .today = kToday}, dates[i]);
        Add(newest, std::to_string(i), MODE_DIRECTORY, {.mode = SORT_BY_DATE, .newestFirst = true, .today = kToday},
            dates[i]);
    }
    EXPECT_EQ(Names(oldest), (std::vector<std::string>{"1", "0", "2"}));
    EXPECT_EQ(Names(newest), (std::vector<std::string>{"2", "0", "1"}));
}

// By size and by name either way round, directories stay first; equal
// sizes keep their arrival.
TEST(InsertBySizeOrReversed, DirectoriesFirstThenTheKeyEitherWay) {
    struct Case {
        const char* what;
        SortOrder order;
        std::vector<std::string> names;
    };
    // The table lists d2 before d1 in every case: by name reversed d2 precedes d1, and by size
    // reversed 4096 precedes 1. mid and same both have size 50 and keep their arrival in both size
    // orders, while by name reversed they swap.
    const Case cases[] = {
        {"size", {.mode = SORT_BY_SIZE, .today = kToday}, {"d2", "d1", "small", "mid", "same", "big"}},
        {"size reversed", {.mode = SORT_BY_SIZE, .reversed = true, .today = kToday},
         {"d2", "d1", "big", "mid", "same", "small"}},
        {"name reversed", {.mode = SORT_BY_NAME, .reversed = true, .today = kToday},
         {"d2", "d1", "small", "same", "mid", "big"}},
    };
    const struct {
        const char* name;
        uint32_t mode;
        int64_t size;
    } entries[] = {{"mid", MODE_FILE, 50},   {"d1", MODE_DIRECTORY, 1}, {"big", MODE_FILE, 900},
                   {"small", MODE_FILE, 2}, {"same", MODE_FILE, 50},   {"d2", MODE_DIRECTORY, 4096}};
    for (const Case& c : cases) {
        DirList list;
        for (const auto& e : entries) ASSERT_TRUE(AddEntry(list, e.name, "Jan  1 2000", "u", "g", e.mode, e.size, c.order));
        // By size the directories go by size too.
        std::vector<std::string> expected = c.names;
        // Ascending size alone needs d1 (size 1) before d2 (size 4096).
        if (c.order.mode == SORT_BY_SIZE && !c.order.reversed) std::swap(expected[0], expected[1]);
        EXPECT_EQ(Names(list), expected) << c.what;
    }
}

TEST(InsertUnsorted, EachAtTheHead) {
    DirList list;
    // With this mode each new entry goes to the front, so the list reads in reverse arrival.
    for (const char* name : {"a", "b", "c"}) Add(list, name, MODE_FILE, {.mode = 7, .today = kToday});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c", "b", "a"}));
}

// The whole-listing order must be exactly the order of repeated single
// inserts, ties included, for every sort mode.
TEST(WholeListingOrder, EqualsRepeatedInsertPosition) {
    // A fixed seed makes a failing round repeat on every run.
    std::mt19937 random(20261215);
    // Repeated, case-varied and empty names, with dates that have an unknown month, no text or a
    // two-digit year, give many ties.
    const char* names[] = {"a", "A", "b", "B", "_x", "a", "zz", ".dot", "Ab", "aB", "", "~"};
    const char* dates[] = {"Jan  5 12:34", "Jan  5 12:34", "Dec 24  1997", "Dec 24    97",
                           "Jul  1 00:00", "Xyz  3  2001", "",             "Feb 29  2024"};
    const uint32_t modes[] = {MODE_FILE, MODE_DIRECTORY, MODE_LINK, MODE_SOCKET};
    const SortOrder orders[] = {{},
                                {.ignoreCase = true, .today = kToday},
                                {.mode = SORT_BY_DATE, .today = kToday},
                                {.mode = SORT_BY_DATE, .newestFirst = true, .today = kToday},
                                {.mode = 2, .today = kToday},
                                {.mode = SORT_BY_NAME, .reversed = true, .ignoreCase = true, .today = kToday},
                                {.mode = SORT_BY_SIZE, .today = kToday},
                                {.mode = SORT_BY_SIZE, .reversed = true, .today = kToday}};
    for (int round = 0; round < 200; ++round) {
        for (const SortOrder& order : orders) {
            DirList inserted;
            ListingBuilder builder(order);
            // From 0 to 39 entries, so the empty listing is covered too.
            const int count = static_cast<int>(random() % 40);
            for (int i = 0; i < count; ++i) {
                // The entry's number makes equal names and dates tell apart.
                const std::string name = std::string(names[random() % 12]) + "#" + std::to_string(i);
                const char* date = dates[random() % 8];
                const uint32_t mode = modes[random() % 4];
                const int64_t size = static_cast<int64_t>(random() % 5) - 1;  // ties, and -1 (unknown)
                ASSERT_TRUE(builder.Add(name, date, "u", "g", mode, size));
                ASSERT_TRUE(AddEntry(inserted, name, date, "u", "g", mode, size, order));
            }
            const auto built = builder.Finish();
            // The first mismatch ends the whole test, naming its round.
            ASSERT_EQ(Names(*built), Names(inserted)) << "round " << round;
        }
    }
}

// Built by name, the rows read .c, a, b. Newest first puts .c (Mar 2) ahead and takes the old
// order as arrival, so the equal b now comes before a.
TEST(Resort, NewestFirstReversesEqualDatesAndUntags) {
    test::SettingsGlobalsGuard guard;
    settings.Showdotfiles = true;
    auto list = std::make_unique<DirList>();
    const SortOrder byName{};
    Add(*list, "b", MODE_FILE, byName, "Mar  1  2001");
    Add(*list, "a", MODE_FILE, byName, "Mar  1  2001");
    Add(*list, ".c", MODE_FILE, byName, "Mar  2  2001");
    for (auto& row : list->rows) row.tagged = true;
    // Turned off after the rows were made, so a hidden .c shows that ResortList applies the rule
    // anew.
    settings.Showdotfiles = false;
    list = ResortList(std::move(list), {.mode = SORT_BY_DATE, .newestFirst = true, .today = kToday});
    EXPECT_EQ(Names(*list), (std::vector<std::string>{".c", "b", "a"}));
    for (const auto& row : list->rows) EXPECT_FALSE(row.tagged);
    EXPECT_TRUE(list->rows[0].hidden);  // the dot-file rule as it is now
    EXPECT_FALSE(list->rows[1].hidden);
}

// Default order puts the directory first and .profile before the link, so rows 0, 1 and 2 are sub,
// .profile and the link.
TEST(Rows, SixColumns) {
    test::SettingsGlobalsGuard guard;
    settings.Showdotfiles = false;
    DirList list;
    Add(list, "sub", MODE_DIRECTORY | 0755, {}, "Jan  5 12:34");
    Add(list, "l -> t", MODE_LINK, {});
    Add(list, ".profile", MODE_FILE, {});
    const auto cells = [&](size_t i) {
        std::vector<std::string> texts;
        for (size_t column = 0; column < 6; ++column) texts.push_back(DirListCell(list.rows[i], column).text);
        return texts;
    };
    // Columns are name, size, type, date, owner and group; size 1 shows as 1 B, and the third
    // column marks the directory.
    EXPECT_EQ(cells(0), (std::vector<std::string>{"sub", "1 B", "(dir)", "Jan  5 12:34", "u", "g"}));
    EXPECT_EQ(cells(1)[2], "");  // ".profile" sorts before "l -> t"
    EXPECT_TRUE(list.rows[1].hidden);
    EXPECT_EQ(cells(2)[2], "(link)");
    EXPECT_FALSE(list.rows[2].tagged);
    // Directories are drawn in the emphasis pen, links and files are not.
    EXPECT_TRUE(list.rows[0].emphasised);
    EXPECT_FALSE(list.rows[1].emphasised);
    EXPECT_FALSE(list.rows[2].emphasised);
}

// Each year counts 365 days and the day of the month is added whole, so keys are minute counts
// without leap days.
TEST(DateKeyTest, FieldsAndYears) {
    // Same key: two-digit and four-digit years; unknown months as January.
    EXPECT_EQ(DateKey("Dec 24  1997", kToday), DateKey("Dec 24    97", kToday));
    EXPECT_EQ(DateKey("Xyz  3  2001", kToday), DateKey("Jan  3  2001", kToday));
    EXPECT_EQ(DateKey("Jan  1  1900", kToday), DateKey("Jan  1  1900", kToday));
    // Mar 1 2001 gives 101 years of 365 days, 59 days in January and February, plus day 1, times
    // 1440 minutes.
    EXPECT_EQ(DateKey("Mar  1  2001", kToday), ((101 * 365 + 59 + 1) * 1440));
    // A time of day: this year, or last year when the month lies ahead.
    EXPECT_EQ(DateKey("Jun  1 10:30", kToday), (126 * 365 + 151 + 1) * 1440 + 10 * 60 + 30);
    // July lies ahead of June, so the year drops to 2025 (125): 181 days before July, day 1.
    EXPECT_EQ(DateKey("Jul  1 00:00", kToday), (125 * 365 + 181 + 1) * 1440);
    // Missing numbers count as 0.
    EXPECT_EQ(DateKey("", kToday), 0);
    EXPECT_EQ(DateKey("unknown", kToday), 0);
    // Feb alone gives the 31 days of January, with day and year 0.
    EXPECT_EQ(DateKey("Feb", kToday), 31 * 1440);
}

TEST(DateKeyTest, HugeYearsWrapInsteadOfOverflowing) {
    // Only that it is defined (the sanitizer build checks) and repeatable.
    EXPECT_EQ(DateKey("Jan  1 99999999999", kToday), DateKey("Jan  1 99999999999", kToday));
}

}  // namespace
}  // namespace vorlix
