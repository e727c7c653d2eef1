// The rows of an index: flags, hidden states, cells, the two insertion
// orders, the sort of the Sort menu, comments and the message row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aminet/AminetIndex.h"
#include "aminet/AminetList.h"
#include "aminet/AminetOrder.h"
#include "listing/ListOrder.h"

namespace vorlix {
namespace {

// Stamps above this count as new: 1001 gets ADT_NEW, while 1000 does not and stays hidden unless
// showAll is set.
constexpr uint32_t kLastVisit = 1000;

// A row without an entry, the message row, shows as "<message>", so the order checks also show
// where it sits.
std::vector<std::string> Names(const DirList& list) {
    std::vector<std::string> names;
    for (size_t i = 0; i < list.rows.size(); ++i)
        names.push_back(list.Entry(i) != nullptr ? list.Entry(i)->name : "<message>");
    return names;
}

std::vector<std::string> Cells(const ListRow& row) {
    std::vector<std::string> cells;
    // Six columns as DirListCell gives them; the message test shows these are empty even where the
    // row's own cells hold text.
    for (size_t column = 0; column < 6; ++column) cells.push_back(DirListCell(row, column).text);
    return cells;
}

void Add(DirList& list, AdtReading& reading, const std::vector<std::string>& lines) {
    // ASSERT_EQ in a void helper returns only from the helper, so the calling test goes on; each
    // line must give 0, and a failing one is printed.
    for (const std::string& line : lines) ASSERT_EQ(AddAdtEntry(list, line, reading), 0) << line;
}

TEST(AminetList, EntriesCarryTheIndexFieldsFlagsAndCells) {
    DirList list;
    AdtReading reading{.lastVisit = kLastVisit, .newest = kLastVisit};
    Add(list, reading, {"1001@util/arc@lha.lha@123456@4@2048@x@The archiver", "1000@game/think@chess.lha@9@4@1@x@"});

    // lha.lha is at row 1 because chess.lha was put before it; the directory lands in owner, the
    // description in group and the stamp in adtTime, and no date is set.
    const DirEntry& fresh = *list.Entry(1);
    EXPECT_EQ(fresh.name, "lha.lha");
    EXPECT_EQ(fresh.owner, "util/arc");
    EXPECT_EQ(fresh.group, "The archiver");
    EXPECT_FALSE(fresh.date.has_value());
    EXPECT_EQ(fresh.mode, MODE_FILE);
    EXPECT_EQ(fresh.size, 123456);
    EXPECT_EQ(fresh.adtFlags, ADT_INDEX_ENTRY | ADT_NEW);
    EXPECT_EQ(fresh.adtTime, 1001u);
    EXPECT_EQ(fresh.readmeCut, 4);
    EXPECT_EQ(fresh.readmeSize, 2048);
    EXPECT_FALSE(list.rows[1].hidden);
    EXPECT_EQ(Cells(list.rows[1]), (std::vector<std::string>{"lha.lha", "123456", "util/arc", "The archiver", "", ""}));

    // A stamp equal to the last visit is not new, and stays out of sight.
    const DirEntry& old = *list.Entry(0);
    EXPECT_EQ(old.adtFlags, ADT_INDEX_ENTRY);
    EXPECT_EQ(old.group, "");
    EXPECT_TRUE(list.rows[0].hidden);
    EXPECT_EQ(reading.newest, 1001u);
}

TEST(AminetList, TheWholeIndexShowsOldEntriesButNotHiddenDirectories) {
    const auto pattern = AmigaPattern::Compile("mods/#?", true);
    ASSERT_TRUE(pattern);
    DirList list;
    AdtReading reading{.lastVisit = kLastVisit, .showAll = true, .hide = &*pattern, .sortMode = SORT_BY_DATE};
    // By date the rows come out by stamp 1005, 1004 and 999, then 0 for the empty line.
    Add(list, reading,
        {"1005@MODS/Techno@new.mod@1@4@1@x@d", "999@util/misc@old.lha@1@4@1@x@d", "", "1004@mods@top.lha@1@4@1@x@d"});

    EXPECT_EQ(Names(list), (std::vector<std::string>{"new.mod", "top.lha", "old.lha", ""}));
    // The pattern matches the archive directory without regard to case, new or not.
    EXPECT_TRUE(list.rows[0].hidden);
    EXPECT_EQ(list.Entry(0)->adtFlags, ADT_INDEX_ENTRY | ADT_NEW | ADT_HIDDEN_BY_PATTERN);
    // "mods" alone is not in "mods/#?".
    EXPECT_FALSE(list.rows[1].hidden);
    EXPECT_FALSE(list.rows[2].hidden);
    // The empty line: empty texts, stamp 0, shown only because the whole index is.
    EXPECT_FALSE(list.rows[3].hidden);
    EXPECT_EQ(list.Entry(3)->adtFlags, ADT_INDEX_ENTRY);
    EXPECT_EQ(reading.newest, 1005u);
}

TEST(AminetList, ByNameInsertsByDirectoryBytewiseThenNameWithoutCaseNewBeforeEqual) {
    DirList list;
    AdtReading reading{.showAll = true, .sortMode = SORT_BY_NAME};
    // Bytewise 'U' comes before 'u', so "Util/misc" leads, then "util/arc" before "util/misc";
    // within that directory A.lha goes first and the later B.LHA lands before the equal b.lha.
    Add(list, reading,
        {"1@util/misc@b.lha@1@4@1@x@first", "2@util/misc@A.lha@1@4@1@x@", "3@Util/misc@z.lha@1@4@1@x@",
         "4@util/arc@y.lha@1@4@1@x@", "5@util/misc@B.LHA@1@4@1@x@second"});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"z.lha", "y.lha", "A.lha", "B.LHA", "b.lha"}));
    // A name equal without regard to case goes before the one already there.
    EXPECT_EQ(list.Entry(3)->group, "second");
}

TEST(AminetList, ByDateInsertsNewestFirstEqualStampsInArrivalOrder) {
    DirList list;
    AdtReading reading{.showAll = true, .sortMode = SORT_BY_DATE};
    // 4294967295, the largest 32-bit stamp, still sorts first, and the two stamps of 30 keep
    // arrival order, b before d.
    Add(list, reading,
        {"10@d@a@1@4@1@x@", "30@d@b@1@4@1@x@", "20@d@c@1@4@1@x@", "30@d@d@1@4@1@x@", "4294967295@d@e@1@4@1@x@"});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"e", "b", "d", "c", "a"}));
}

TEST(AminetList, SortKeepsTagsAndHiddenStatesAndTheMessageRowLast) {
    DirList list;
    AdtReading reading{.showAll = true, .sortMode = SORT_BY_DATE};
    Add(list, reading, {"10@util/B@x.lha@1@4@1@x@", "30@util/a@Y.lha@1@4@1@x@", "20@util/a@w.lha@1@4@1@x@"});
    list.rows[0].tagged = true;  // Y.lha
    list.rows[2].hidden = true;  // x.lha
    list.rows.push_back(NewMessageRow());

    // The result w, Y, x puts "util/a" ahead of "util/B", which bytewise order would reverse; true
    // sorts by date instead (30, 20, 10), and tags and hidden flags move with their rows.
    SortAminetList(list, false);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"w.lha", "Y.lha", "x.lha", "<message>"}));
    EXPECT_TRUE(list.rows[1].tagged);
    EXPECT_TRUE(list.rows[2].hidden);

    SortAminetList(list, true);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Y.lha", "w.lha", "x.lha", "<message>"}));
    EXPECT_TRUE(list.rows[0].tagged);
    EXPECT_FALSE(list.rows[1].tagged);
}

TEST(AminetList, CommentsGiveNoEntriesAndTheMotdCommentItsStamp) {
    aminetMotdStamp = 0;
    DirList list;
    AdtReading reading;
    // "#amotd" without '=' gives no entry and leaves the stamp from "#amotd=1700000500" as it is.
    for (const char* line : {"#adt-v2", "#amotd=1700000500", "# any other remark", "#amotd"})
        EXPECT_EQ(ReadAdtIndexLine(list, line, reading), 0);
    EXPECT_TRUE(list.rows.empty());
    EXPECT_EQ(aminetMotdStamp, 1700000500u);
    // A leading blank makes the line an index entry rather than a comment.
    EXPECT_EQ(ReadAdtIndexLine(list, " #amotd=5@d@n", reading), 0);
    EXPECT_EQ(list.rows.size(), 1u);
    // aminetMotdStamp is a global, so it goes back to 0 for the tests after this one.
    aminetMotdStamp = 0;
}

TEST(AminetList, TheMessageRowComesOnlyWhenNothingIsVisible) {
    DirList list;
    AdtReading reading{.lastVisit = kLastVisit};
    Add(list, reading, {"5@d@old@1@4@1@x@"});
    // The only entry, stamp 5, is not after kLastVisit and is hidden, so the message row is
    // appended after it.
    AppendMessageRowIfNoneVisible(list);
    ASSERT_EQ(list.rows.size(), 2u);
    const ListRow& message = list.rows[1];
    EXPECT_TRUE(IsMessageRow(message));
    EXPECT_TRUE(message.readOnly);
    EXPECT_FALSE(message.hidden);
    EXPECT_EQ(Cells(message), (std::vector<std::string>{"", "", "", "", "", ""}));
    ASSERT_EQ(message.cells.size(), 6u);
    EXPECT_EQ(message.cells[0].text, "No new files since last Aminet visit");

    DirList shown;
    AdtReading everything{.showAll = true};
    Add(shown, everything, {"5@d@old@1@4@1@x@"});
    // With showAll the entry is visible, so no message row is added.
    AppendMessageRowIfNoneVisible(shown);
    EXPECT_EQ(shown.rows.size(), 1u);
}

}  // namespace
}  // namespace vorlix
