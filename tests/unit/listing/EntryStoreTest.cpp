// The entries of a list stay where they are while the list grows, moves or
// hands them over, and the rows that point at them read them in any order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SettingsGlobalsGuard.h"
#include "listing/EntryStore.h"
#include "listing/FileListView.h"
#include "listing/ListOrder.h"
#include "listing/ListingBuilder.h"

namespace vorlix {
namespace {

DirEntry Named(const std::string& name) { return MakeDirEntry(name, "Jan  1  2000", "u", "g", MODE_FILE, 1); }

// Every kept entry still holds its name at the address it was given
// (ASan reports an entry that moved or was freed).
void ExpectNamesAt(const std::vector<DirEntry*>& kept, const std::string& prefix) {
    for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i]->name, prefix + std::to_string(i)) << i;
}

TEST(EntryStore, EntriesKeepTheirPlaceAsTheStoreGrowsMovesAndIsAdopted) {
    // One entry, a few, and a long listing's worth.
    for (const size_t count : {size_t{1}, size_t{8}, size_t{9}, size_t{5000}}) {
        SCOPED_TRACE(count);
        EntryStore store;
        std::vector<DirEntry*> kept;
        for (size_t i = 0; i < count; ++i) kept.push_back(&store.Keep(Named("long entry name " + std::to_string(i))));
        ExpectNamesAt(kept, "long entry name ");
        EXPECT_EQ(store.Count(), count);

        EntryStore moved(std::move(store));
        EXPECT_EQ(store.Count(), 0u);
        ExpectNamesAt(kept, "long entry name ");

        // Into a store that holds entries of its own and keeps more after.
        EntryStore other;
        std::vector<DirEntry*> own;
        for (size_t i = 0; i < 3; ++i) own.push_back(&other.Keep(Named("own entry name " + std::to_string(i))));
        other.Adopt(std::move(moved));
        EXPECT_EQ(moved.Count(), 0u);
        EXPECT_EQ(other.Count(), count + 3);
        own.push_back(&other.Keep(Named("own entry name 3")));
        ExpectNamesAt(kept, "long entry name ");
        ExpectNamesAt(own, "own entry name ");
    }
}

std::vector<std::string> Names(const DirList& list) {
    std::vector<std::string> names;
    for (size_t i = 0; i < list.rows.size(); ++i)
        names.push_back(list.Entry(i) != nullptr ? list.Entry(i)->name : "(none)");
    return names;
}

// A listing read by name, so its rows lie in another order than its entries.
std::unique_ptr<DirList> ReadByName(const std::vector<std::string>& arrival) {
    ListingBuilder builder{SortOrder{}};
    for (const std::string& name : arrival) EXPECT_TRUE(builder.Add(name, "Jan  1  2000", "u", "g", MODE_FILE, 1));
    return builder.Finish();
}

TEST(ListOwnsEntries, RemovingARowLeavesTheEntriesOfTheOthers) {
    test::SettingsGlobalsGuard guard;
    settings.Showdotfiles = true;
    std::unique_ptr<DirList> list = ReadByName({"c", "a", "d", "b"});
    ASSERT_EQ(Names(*list), (std::vector<std::string>{"a", "b", "c", "d"}));
    fileList = list.get();
    RemoveFileListRow(1);  // "b", the last to arrive
    RemoveFileListRow(0);  // "a", the second
    fileList = nullptr;
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"c", "d"}));
}

TEST(ListOwnsEntries, ResortedListKeepsTheEntriesAfterTheOldOneGoes) {
    test::SettingsGlobalsGuard guard;
    settings.Showdotfiles = true;
    std::unique_ptr<DirList> list = ReadByName({"b", "c", "a"});
    SortOrder reversed;
    reversed.reversed = true;
    list = ResortList(std::move(list), reversed);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"c", "b", "a"}));
    // Once more: the entries handed over are handed on.
    list = ResortList(std::move(list), SortOrder{});
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ListOwnsEntries, TakingARowGivesItsEntryAndClearingFreesTheRest) {
    DirList list;
    list.Append(Named("first"));
    list.rows.push_back(ListRow{});  // a message row: no entry
    list.Append(Named("second"));
    const std::optional<DirEntry> first = list.TakeRow(0);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->name, "first");
    EXPECT_FALSE(list.TakeRow(0).has_value());
    EXPECT_EQ(Names(list), std::vector<std::string>{"second"});
    list.Clear();
    EXPECT_TRUE(list.rows.empty());
    list.Append(Named("again"));
    EXPECT_EQ(Names(list), std::vector<std::string>{"again"});
}

}  // namespace
}  // namespace vorlix
