// Rows made by AddSiteNode, group visibility, Remove, the new-entry
// operations, the Hotlist propagation after an edit, "Add current to
// sitelist" and the lookup by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "site_list_fixture.h"

namespace vorlix::test {
namespace {

// Fixture for tests that work on the shared siteList, settings and change flags: SetUp resets all
// three so that rows, a DefaultProxy value or a raised flag from one test never reach the next,
// and TearDown frees the rows again.
class SiteListEdit : public ::testing::Test {
protected:
    void SetUp() override {
        // FreeSiteList empties the rows and also puts selected back to -1, as the last test in
        // this file checks.
        FreeSiteList(siteList);
        // A default Settings restores DefaultProxy, which NewSiteForEdit and AddCurrentToSiteList
        // copy into the Proxy of the nodes they make.
        settings = Settings();
        ClearChangeFlags();
    }
    void TearDown() override { FreeSiteList(siteList); }
};

// The row attributes depend only on MenuType and ShowChildren. A site or a group is generation 1,
// and only a group has hasChildren, with showingChildren copied from ShowChildren. A member is
// generation 2 and starts hidden; BuildSiteList later lets UpdateGroupVisibility decide from its
// group.
TEST_F(SiteListEdit, AddSiteNodeSetsRowAttributesByKind) {
    struct Case {
        uint8_t menuType;
        bool showChildren;
        int generation;
        bool hasChildren;
        bool showing;
        bool hidden;
    };
    const Case cases[] = {
        {SITE_KIND_SITE, true, 1, false, false, false},
        {SITE_KIND_GROUP, true, 1, true, true, false},
        {SITE_KIND_GROUP, false, 1, true, false, false},
        {SITE_KIND_MEMBER, false, 2, false, false, true},
    };
    for (const Case& c : cases) {
        // The cases have no title, so failures are tagged with the numeric kind.
        SCOPED_TRACE(static_cast<int>(c.menuType));
        SiteList list;
        auto node = NewSiteNode();
        node->MenuType = c.menuType;
        node->ShowChildren = c.showChildren;
        // The raw pointer is kept to check that the row owns this same node, not a copy of it.
        const SiteNode* raw = node.get();
        const SiteRow* row = AddSiteNode(list, std::move(node));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->node.get(), raw);
        EXPECT_EQ(row->generation, c.generation);
        EXPECT_EQ(row->hasChildren, c.hasChildren);
        EXPECT_EQ(row->showingChildren, c.showing);
        EXPECT_EQ(row->hidden, c.hidden);
    }
    SiteList list;
    // A null node is refused: no row is returned and nothing is appended.
    EXPECT_EQ(AddSiteNode(list, nullptr), nullptr);
    EXPECT_TRUE(list.rows.empty());
}

// After the build, the members of collapsed H and the orphan member after site S are hidden, and
// the members of expanded G are shown.
TEST_F(SiteListEdit, GroupVisibilityFollowsShowChildren) {
    SiteList list;
    BuildSiteList(list, "G+ .a .b H- .c S .orphan");
    EXPECT_EQ(DescribeSiteList(list), "G+ .a .b H- .c~ S .orphan~");
    // Only the nodes' ShowChildren are flipped. The expected text still reads "G+" and "H-", so
    // UpdateGroupVisibility sets the members' hidden flags from their group's ShowChildren but
    // leaves the groups' showingChildren marks alone.
    list.rows[0].node->ShowChildren = false;
    list.rows[3].node->ShowChildren = true;
    // The orphan was hidden by AddSiteNode. With no group above it, UpdateGroupVisibility leaves
    // it alone, so the flag cleared here survives the call.
    list.rows[6].hidden = false;  // no group above: left as it is
    UpdateGroupVisibility(list);
    EXPECT_EQ(DescribeSiteList(list), "G+ .a~ .b~ H- .c S .orphan");
}

// Removing a site drops one row. Removing a group keeps its members as top-level rows (no leading
// dot); when that group was collapsed, its members become visible, while the next group H keeps
// its own member hidden. Removing a member leaves its group in place.
TEST_F(SiteListEdit, RemoveTakesOutTheSelectedRow) {
    struct Case {
        const char* layout;
        const char* remove;
        const char* expected;
    };
    const Case cases[] = {
        {"A B C", "B", "A C"},
        {"A G+ .m1 .m2 S", "G", "A m1 m2 S"},
        {"G- .m1 .m2 H- .h", "G", "m1 m2 H- .h~"},
        {"G+ .m1 .m2", "m1", "G+ .m2"},
        {"G- .m1", "m1", "G-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        SiteList list;
        BuildSiteList(list, c.layout);
        // BuildSiteList strips the "+" or "-", so "G" names the group row; RowNamed takes the
        // first row with that name.
        list.selected = RowNamed(list, c.remove);
        // The build raises the flags too, so they are cleared here and the checks below see only
        // what Remove did.
        ClearChangeFlags();
        EXPECT_TRUE(SiteListRemove(list));
        EXPECT_EQ(DescribeSiteList(list), c.expected);
        // After a removal nothing is selected; the selection does not pass to a neighbouring row.
        EXPECT_EQ(list.selected, -1);
        EXPECT_TRUE(settingsChanged);
        EXPECT_TRUE(hotlistStale);
    }
    SiteList list;
    BuildSiteList(list, "A B");
    ClearChangeFlags();
    // Nothing is selected here, so Remove returns false and leaves both the rows and the flags as
    // they were.
    EXPECT_FALSE(SiteListRemove(list));
    EXPECT_EQ(DescribeSiteList(list), "A B");
    EXPECT_FALSE(settingsChanged);
}

TEST_F(SiteListEdit, NewSiteAndGroupNodesCarryTheirStartingFields) {
    // Both DefaultProxy values are tried to show that Proxy is copied from the settings and not
    // fixed.
    for (const bool defaultProxy : {false, true}) {
        settings.DefaultProxy = defaultProxy;
        const auto site = NewSiteForEdit();
        EXPECT_EQ(site->SiteName, "(New)");
        EXPECT_EQ(site->Port, 21);
        EXPECT_TRUE(site->Anonymous);
        EXPECT_EQ(site->Proxy, defaultProxy);
        EXPECT_EQ(site->MenuType, SITE_KIND_SITE);
        EXPECT_FALSE(site->HotList);
        // The address is expected to hold no value at all rather than an empty text.
        EXPECT_FALSE(site->SiteAddress);
    }
    // Unlike a new site, a new group starts in the Hotlist, and it starts collapsed.
    const auto group = NewGroupForEdit();
    EXPECT_EQ(group->SiteName, "(New)");
    EXPECT_TRUE(group->HotList);
    EXPECT_EQ(group->MenuType, SITE_KIND_GROUP);
    EXPECT_FALSE(group->ShowChildren);
}

TEST_F(SiteListEdit, ConfirmedNodesAndBarsAreAppendedAndSelected) {
    // Three rows, with the first selected, show that the append ignores the selection.
    BuildSiteList(siteList, "A G+ .m1");
    siteList.selected = 0;

    // The confirmed group goes after the last row and becomes the selection: three rows before it,
    // so index 3.
    ASSERT_NE(AppendConfirmedSiteNode(siteList, NewGroupForEdit()), nullptr);
    EXPECT_EQ(siteList.selected, 3);
    EXPECT_TRUE(settingsChanged);
    EXPECT_TRUE(hotlistStale);
    // "(New)-" is a top-level collapsed group even though it follows a member of the expanded G.
    EXPECT_EQ(DescribeSiteList(siteList), "A G+ .m1 (New)-");

    // The flags are cleared so that the checks below belong to SiteListAddBar alone.
    ClearChangeFlags();
    // The bar is appended at index 4 and selected; it is a site-kind node in the Hotlist, marked
    // by BarLabel.
    const SiteRow* bar = SiteListAddBar(siteList);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->node->SiteName, "===============");
    EXPECT_TRUE(bar->node->BarLabel);
    EXPECT_TRUE(bar->node->HotList);
    EXPECT_EQ(bar->node->MenuType, SITE_KIND_SITE);
    EXPECT_EQ(bar->generation, 1);
    EXPECT_EQ(siteList.selected, 4);
    EXPECT_TRUE(settingsChanged);
    EXPECT_TRUE(hotlistStale);
}

// The node is changed in place and then ApplySiteEdit runs on the selection. Only a group whose
// HotList became false passes that to its members; a cleared site or member affects itself alone.
TEST_F(SiteListEdit, ClearingAGroupsHotListClearsItsMembers) {
    struct Case {
        const char* title;
        const char* edited;
        bool hotListAfterEdit;
        std::vector<bool> expected;  // HotList of every row afterwards
    };
    // Layout: G+ .m1 .m2 S H+ .h, every row in the Hotlist.
    const Case cases[] = {
        {"group cleared: its members follow, the rest keep theirs", "G", false,
         {false, false, false, true, true, true}},
        {"group still in the Hotlist: members untouched", "G", true, {true, true, true, true, true, true}},
        {"a site cleared: the rows after it keep theirs", "S", false, {true, true, true, false, true, true}},
        {"a member cleared: its siblings keep theirs", "m1", false, {true, false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The same layout is rebuilt for every case so that one case's edit does not carry into
        // the next.
        BuildSiteList(siteList, "G+ .m1 .m2 S H+ .h");
        // Every row starts in the Hotlist, so any false afterwards comes from the edit or its
        // propagation.
        for (SiteRow& row : siteList.rows) row.node->HotList = true;
        siteList.selected = RowNamed(siteList, c.edited);
        siteList.rows[static_cast<size_t>(siteList.selected)].node->HotList = c.hotListAfterEdit;
        ClearChangeFlags();
        // It returns true and raises both flags even when nothing propagates, as in the second
        // case.
        EXPECT_TRUE(ApplySiteEdit(siteList));
        EXPECT_TRUE(settingsChanged);
        EXPECT_TRUE(hotlistStale);
        std::vector<bool> hotList;
        for (const SiteRow& row : siteList.rows) hotList.push_back(row.node->HotList);
        EXPECT_EQ(hotList, c.expected);
    }
}

TEST_F(SiteListEdit, EditDoesNothingForABarOrWithoutSelection) {
    // The first row is a bar. The first call has no selection and the second selects the bar; both
    // are refused with no flag raised.
    BuildSiteList(siteList, "= A");
    EXPECT_FALSE(ApplySiteEdit(siteList));
    siteList.selected = 0;  // the bar
    EXPECT_FALSE(ApplySiteEdit(siteList));
    EXPECT_FALSE(settingsChanged);
    EXPECT_FALSE(hotlistStale);
}

// AddCurrentToSiteList works on the shared siteList, not a passed list. It appends a top-level
// anonymous site named after the host and leaves the selection where it was, unlike
// AppendConfirmedSiteNode.
TEST_F(SiteListEdit, AddCurrentAppendsAnAnonymousSiteOutsideTheHotlist) {
    BuildSiteList(siteList, "A");
    siteList.selected = 0;
    settings.DefaultProxy = true;
    EXPECT_TRUE(AddCurrentToSiteList("ftp.example.org", "/pub/docs"));
    ASSERT_EQ(siteList.rows.size(), 2U);
    const SiteRow& row = siteList.rows[1];
    const SiteNode& node = *row.node;
    EXPECT_EQ(node.SiteName, "ftp.example.org");
    EXPECT_EQ(node.SiteAddress, "ftp.example.org");
    EXPECT_EQ(node.RemoteDir, "/pub/docs");
    EXPECT_EQ(node.Port, 21);
    EXPECT_TRUE(node.Anonymous);
    EXPECT_TRUE(node.Proxy);
    EXPECT_FALSE(node.HotList);
    // An anonymous entry keeps no login name.
    EXPECT_FALSE(node.LoginName);
    EXPECT_EQ(node.MenuType, SITE_KIND_SITE);
    EXPECT_EQ(row.generation, 1);
    EXPECT_TRUE(settingsChanged);
    EXPECT_FALSE(hotlistStale);  // not in the Hotlist: the menus stay as they are
    EXPECT_EQ(siteList.selected, 0);

    settings.DefaultProxy = false;
    ClearChangeFlags();
    // An empty directory leaves RemoteDir with no value, and Proxy follows the DefaultProxy now
    // switched off.
    EXPECT_TRUE(AddCurrentToSiteList("host", ""));
    EXPECT_FALSE(siteList.rows.back().node->Proxy);
    EXPECT_FALSE(siteList.rows.back().node->RemoteDir);

    ClearChangeFlags();
    // An empty host is refused with no row and no flag. The size of 3 counts A and the two
    // successful adds.
    EXPECT_FALSE(AddCurrentToSiteList("", "/pub"));
    EXPECT_EQ(siteList.rows.size(), 3U);
    EXPECT_FALSE(settingsChanged);
}

// Case is ignored, but the whole name must match. "ALPHA" also matches the member at row 2, yet
// row 0 is returned because it comes first. Row 1's name is reset to show that a node with no name
// is passed over.
TEST_F(SiteListEdit, FindSiteByNameIgnoresLetterCaseAndTakesTheFirst) {
    BuildSiteList(siteList, "Alpha G+ .alpha Beta");
    siteList.rows[1].node->SiteName.reset();
    EXPECT_EQ(FindSiteByName(siteList, "ALPHA"), siteList.rows[0].node.get());
    EXPECT_EQ(FindSiteByName(siteList, "beta"), siteList.rows[3].node.get());
    EXPECT_EQ(FindSiteByName(siteList, "Alph"), nullptr);
    EXPECT_EQ(FindSiteByName(siteList, ""), nullptr);
    // A temporary empty list finds nothing either.
    EXPECT_EQ(FindSiteByName(SiteList(), "Alpha"), nullptr);
}

// An id names one entry for the run: it follows the entry through the
// moves, and an entry removed (or a list replaced) is not found again,
// whatever takes its place, not even a copy of it.
TEST_F(SiteListEdit, FindSiteFollowsTheEntryAndNeverFindsARemovedOne) {
    BuildSiteList(siteList, "A G+ .m B");
    std::vector<std::pair<std::string, SiteId>> ids;
    for (const SiteRow& row : siteList.rows) {
        // Every built node gets an id that tests true; the ids are recorded in build order A, G,
        // m, B.
        EXPECT_TRUE(row.node->id) << *row.node->SiteName;
        ids.emplace_back(*row.node->SiteName, row.node->id);
    }
    // For each recorded id, a node must still be found and must carry the same name, wherever the
    // moves have put it.
    const auto expectAllFound = [&ids](const char* after) {
        SCOPED_TRACE(after);
        for (const auto& [name, id] : ids) {
            const SiteNode* node = FindSite(siteList, id);
            ASSERT_NE(node, nullptr) << name;
            EXPECT_EQ(node->SiteName, name);
        }
    };
    expectAllFound("loading");
    siteList.selected = RowNamed(siteList, "B");
    // B goes to the top and A to the bottom. Up then takes A into the expanded group as its last
    // member, as the assertion below shows.
    ASSERT_TRUE(SiteListTop(siteList));
    siteList.selected = RowNamed(siteList, "A");
    ASSERT_TRUE(SiteListBottom(siteList));
    ASSERT_TRUE(SiteListUp(siteList));  // into the group
    ASSERT_EQ(DescribeSiteList(siteList), "B G+ .m .A");
    expectAllFound("the moves");

    const SiteId removed = ids[0].second;  // A
    siteList.selected = RowNamed(siteList, "A");
    ASSERT_TRUE(SiteListRemove(siteList));
    // The copy carries B's id. AddSiteNode still gives it a fresh id, so the removed A's id is not
    // revived and B's id still leads to the original, now at row 0.
    auto copy = std::make_unique<SiteNode>(*FindSite(siteList, ids[3].second));  // B, id and all
    AddSiteNode(siteList, std::move(copy));
    EXPECT_EQ(FindSite(siteList, removed), nullptr);
    EXPECT_NE(siteList.rows.back().node->id, ids[3].second);
    for (const auto& [name, id] : ids) EXPECT_NE(siteList.rows.back().node->id, id) << name;
    EXPECT_EQ(FindSite(siteList, ids[3].second), siteList.rows[0].node.get());

    // Rebuilding the same names gives new ids, so none of the recorded ones is found.
    BuildSiteList(siteList, "A G+ .m B");  // as a settings load replaces the list
    for (const auto& [name, id] : ids) EXPECT_EQ(FindSite(siteList, id), nullptr) << name;
    // A default-constructed SiteId finds no node.
    EXPECT_EQ(FindSite(siteList, SiteId{}), nullptr);
}

TEST_F(SiteListEdit, FreeSiteListEmptiesTheListAndTheSelection) {
    // Row 1 is selected before the free so the test shows the selection is cleared along with the
    // rows.
    BuildSiteList(siteList, "A G+ .m");
    siteList.selected = 1;
    FreeSiteList(siteList);
    EXPECT_TRUE(siteList.rows.empty());
    EXPECT_EQ(siteList.selected, -1);
}

}  // namespace
}  // namespace vorlix::test
