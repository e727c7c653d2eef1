// The Hotlist menu projected from the site list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/HotlistMenu.h"
#include "site_list_fixture.h"

namespace vorlix::test {
namespace {

// "I:name", "S:name" for items and sub-items, "I:--" / "S:--" for
// separators; checks that every entry carries the node of its row.
std::vector<std::string> DescribeHotlist(const SiteList& list) {
    std::vector<std::string> text;
    for (const HotlistEntry& entry : BuildHotlistMenu(list)) {
        // Each entry names its site by a handle that must resolve to a row of the same list. An
        // entry that does not resolve is reported and left out of the text, so the caller's
        // comparison fails as well.
        const SiteNode* node = FindSite(list, entry.site);
        EXPECT_NE(node, nullptr);
        if (node == nullptr) continue;
        // Only rows flagged for the Hotlist may give rise to entries, and that includes
        // separators.
        EXPECT_TRUE(node->HotList);
        // The prefix comes from the entry's level alone, so a separator is written as "I:--" or
        // "S:--" at the level the menu gave it.
        std::string line = entry.level == HotlistEntry::Level::SubItem ? "S:" : "I:";
        if (entry.separator) {
            EXPECT_TRUE(entry.label.empty());
            line += "--";
        } else {
            // The label must be the node's name as it stands, and an unset name means an empty
            // label.
            EXPECT_EQ(entry.label, node->SiteName.value_or(""));
            line += entry.label;
        }
        text.push_back(line);
    }
    return text;
}

// One table row per scenario: layout is the token text handed to BuildSiteList, inHotlist is split
// by SplitTokens, and expected is the text DescribeHotlist should give.
struct HotlistCase {
    const char* title;
    const char* layout;
    const char* inHotlist;  // names of the rows with HotList set
    std::vector<std::string> expected;
};

TEST(HotlistMenu, EntriesFollowTheListInOrder) {
    const HotlistCase cases[] = {
        {"no row in the Hotlist: no entries, the title is dropped", "A G+ .m1 =", "", {}},
        {"one group and two members", "A G+ .m1 .m2 B", "G m1 m2", {"I:G", "S:m1", "S:m2"}},
        {"a collapsed group shows its members all the same", "G- .m1", "G m1", {"I:G", "S:m1"}},
        {"bars become separators at their level", "A = G+ .m1 .= .m2", "A = G m1 = m2",
         {"I:A", "I:--", "I:G", "S:m1", "S:--", "S:m2"}},
        {"a member whose group is not listed hangs under the item before it", "A G+ .m1 B", "A m1 B",
         {"I:A", "S:m1", "I:B"}},
        {"a member with nothing before it is still a sub-item", "G+ .m1", "m1", {"S:m1"}},
        {"rows outside the Hotlist are left out", "A B C", "A C", {"I:A", "I:C"}},
    };
    for (const HotlistCase& c : cases) {
        SCOPED_TRACE(c.title);
        SiteList list;
        BuildSiteList(list, c.layout);
        // Every row whose SiteName equals a listed name is flagged, so one name flags all rows
        // that carry it.
        for (const std::string& name : SplitTokens(c.inHotlist)) {
            for (SiteRow& row : list.rows) {
                if (row.node->SiteName == name) row.node->HotList = true;
            }
        }
        EXPECT_EQ(DescribeHotlist(list), c.expected);
    }
}

TEST(HotlistMenu, EntriesPointAtTheRowsNodes) {
    SiteList list;
    BuildSiteList(list, "A G+ .m1");
    for (SiteRow& row : list.rows) row.node->HotList = true;
    // With its name removed, the first row must still get an entry, and that entry's label is
    // empty.
    list.rows[0].node->SiteName.reset();
    const auto entries = BuildHotlistMenu(list);
    ASSERT_EQ(entries.size(), 3U);
    // Every row is flagged here, so entry i must point at row i, and the menu maps rows to entries
    // one to one in list order.
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(FindSite(list, entries[i].site), list.rows[i].node.get());
    EXPECT_EQ(entries[0].label, "");  // a site without a name
}

}  // namespace
}  // namespace vorlix::test
