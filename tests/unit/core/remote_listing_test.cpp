// Sorting the rows of a list in place: the list keeps its entries, so rows
// put in the new order still read them once the sorting's own list is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsGlobalsGuard.h"
#include "core/RemoteListing.h"

namespace vorlix {
namespace {

std::vector<std::string> Names(const DirList& list) {
    std::vector<std::string> names;
    for (size_t i = 0; i < list.rows.size(); ++i) names.push_back(list.Entry(i)->name);
    return names;
}

TEST(ResortRowsInPlace, RowsTakeTheNewOrderAndTheListKeepsItsEntries) {
    test::SettingsGlobalsGuard guard;
    settings.Showdotfiles = true;
    DirList list;
    for (const char* name : {"b", "c", "a"})
        ASSERT_TRUE(AddEntry(list, name, "Jan  1  2000", "u", "g", MODE_FILE, 1, SortOrder{}));
    list.order = SortOrder{};
    list.rows[0].tagged = true;
    SortOrder reversed;
    reversed.reversed = true;
    ResortRowsInPlace(list, reversed);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(list.order, reversed);
    EXPECT_FALSE(list.rows[2].tagged);
    ResortRowsInPlace(list, SortOrder{});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace vorlix
