// The main window's menu strip: its check marks, the Hotlist built from the
// site list and rebuilt after a change, and what a pick on the Hotlist does.
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "core/SessionState.h"
#include "ui/MenuNumbers.h"

namespace vorlix::test {
namespace {

namespace tk = toolkit;
namespace headless = toolkit::headless;

TEST_F(MenusTest, CheckMarksFollowTheProgramStateWhenTheStripIsBuilt) {
    struct Case {
        int transfer, sort;
        bool dotFiles, entireRecent;
    };
    for (const Case c : {Case{0, 0, false, false}, Case{1, 1, true, true}, Case{0, 1, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.transfer << c.sort << c.dotFiles << c.entireRecent);
        transferMode = c.transfer;
        sortMode = c.sort;
        settings.Showdotfiles = c.dotFiles;
        settings.ShowAllADTFiles = c.entireRecent;
        ASSERT_TRUE(BuildMenuStrip());
        const tk::WindowId w = MainWindowId();
        EXPECT_EQ(tk::MenuChecked(w, *MenuNumberOf(MenuCommand::Binary)), c.transfer == 0);
        EXPECT_EQ(tk::MenuChecked(w, *MenuNumberOf(MenuCommand::Ascii)), c.transfer == 1);
        EXPECT_EQ(tk::MenuChecked(w, *MenuNumberOf(MenuCommand::SortByName)), c.sort == 0);
        EXPECT_EQ(tk::MenuChecked(w, *MenuNumberOf(MenuCommand::SortByDate)), c.sort == 1);
        EXPECT_EQ(tk::MenuChecked(w, *MenuNumberOf(MenuCommand::ShowDotFiles)), c.dotFiles);
        EXPECT_EQ(tk::MenuChecked(w, *MenuNumberOf(MenuCommand::ShowEntireRecent)), c.entireRecent);
    }
}

TEST_F(MenusTest, WithNoSiteInTheHotlistTheStripHasFourMenus) {
    AddSite("Not in the hotlist", false);
    RebuildMenus();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Project", "Files", "Sort", "Settings"}));
    EXPECT_EQ(Strip().size(), kMenuTemplateSize - 2);  // neither the end entry nor the Hotlist title
}

TEST_F(MenusTest, HotlistMirrorsTheSiteListAtEachRebuild) {
    SiteNode* aminet = AddSite("Aminet", true);
    AddSite("Elsewhere", false);
    SiteNode* bar = SiteListAddBar(siteList)->node.get();
    SiteNode* group = AddSite("Mirrors", true, SITE_KIND_GROUP);
    SiteNode* member = AddSite("Mirror & co", true, SITE_KIND_MEMBER);
    RebuildMenus();

    EXPECT_EQ(Titles(), (std::vector<std::string>{"Project", "Files", "Sort", "Settings", "Hotlist"}));
    const std::vector<tk::MenuEntry> hot = HotlistEntries();
    ASSERT_EQ(hot.size(), 4u);
    EXPECT_EQ(hot[0].label, "Aminet");
    EXPECT_TRUE(hot[1].separator);
    EXPECT_EQ(hot[2].label, "Mirrors");
    EXPECT_EQ(hot[3].label, "Mirror & co");
    EXPECT_EQ(hot[3].level, tk::MenuLevel::SubItem);
    const tk::WindowId w = MainWindowId();
    EXPECT_EQ(tk::MenuUserData(w, {4, 0, tk::kNoSub}), aminet->id.value);
    EXPECT_EQ(tk::MenuUserData(w, {4, 1, tk::kNoSub}), bar->id.value);
    EXPECT_EQ(tk::MenuUserData(w, {4, 2, tk::kNoSub}), group->id.value);
    EXPECT_EQ(tk::MenuUserData(w, {4, 2, 0}), member->id.value);

    // The site list changes (as its window would): the strip keeps the old
    // Hotlist until it is rebuilt.
    aminet->HotList = false;
    SiteNode* added = AddSite("New site", true);
    EXPECT_EQ(HotlistEntries().size(), 4u);
    RebuildMenus();
    const std::vector<tk::MenuEntry> after = HotlistEntries();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_TRUE(after[0].separator);
    EXPECT_EQ(after[3].label, "New site");
    EXPECT_EQ(tk::MenuUserData(w, {4, 2, tk::kNoSub}), added->id.value);  // after the bar and the group

    for (SiteRow& row : siteList.rows) row.node->HotList = false;
    RebuildMenus();
    EXPECT_EQ(Titles().size(), 4u);
}

TEST_F(MenusTest, AMemberWithNothingAboveItInTheHotlistIsAnItem) {
    SiteNode* member = AddSite("Lonely member", true, SITE_KIND_MEMBER);
    ASSERT_TRUE(BuildMenuStrip());
    ASSERT_EQ(HotlistEntries().size(), 1u);
    EXPECT_EQ(HotlistEntries()[0].level, tk::MenuLevel::Item);
    EXPECT_EQ(tk::MenuUserData(MainWindowId(), {4, 0, tk::kNoSub}), member->id.value);
}

TEST_F(MenusTest, HotlistPickConnectsAndRemembersTheSiteName) {
    DataServer data(kListing);
    std::vector<ScriptStep> script = LoginScript();
    Append(script, ListScript(data.Port()));
    const int port = Listen(script);
    const std::string longName(70, 'n');
    SiteNode* site = AddSite(longName, true);
    site->SiteAddress = "127.0.0.1 " + std::to_string(port);
    site->Anonymous = true;
    RebuildMenus();

    EXPECT_FALSE(HandleMenuPick({4, 0, tk::kNoSub}));
    EXPECT_TRUE(ftpConnection.connected);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"incoming", "readme.txt"}));
    EXPECT_EQ(sessionState.lastSiteListName, longName.substr(0, 59));
    EXPECT_EQ(ClientSent(), kLoginDialogue + kListDialogue);
}

TEST_F(MenusTest, StaleBarAndRemovedHotlistEntriesDoNothing) {
    SiteNode* stale = AddSite("Left the hotlist", true);
    SiteListAddBar(siteList);
    AddSite("Removed later", true);
    RebuildMenus();
    sessionState.lastSiteListName = "before";

    stale->HotList = false;
    siteList.selected = 2;
    ASSERT_TRUE(SiteListRemove(siteList));
    for (const tk::MenuNumber picked : {tk::MenuNumber{4, 0, tk::kNoSub}, tk::MenuNumber{4, 1, tk::kNoSub},
                                        tk::MenuNumber{4, 2, tk::kNoSub}, tk::MenuNumber{4, 9, tk::kNoSub}}) {
        SCOPED_TRACE(picked.item);
        EXPECT_FALSE(HandleMenuPick(picked));
    }
    EXPECT_FALSE(Logged("Connecting..."));
    EXPECT_EQ(sessionState.lastSiteListName, "before");

    // The menu itself never reports a pick on a bar.
    headless::PickMenu(MainWindowId(), {4, 1, tk::kNoSub});
    tk::InputEvent event;
    EXPECT_FALSE(tk::NextEvent(MainWindowId(), event));
}

// A Hotlist entry stands for its site, not for the memory the site had: a
// new site in the very node of a removed one (as freed memory may be handed
// out again) is another site, which the old strip never reaches.
TEST_F(MenusTest, AStaleHotlistEntryNeverReachesANewSiteInItsOldNode) {
    SiteNode* old = AddSite("Old", true);
    RebuildMenus();
    sessionState.lastSiteListName = "before";

    std::unique_ptr<SiteNode> reused = std::move(siteList.rows[0].node);
    siteList.rows.clear();
    *reused = SiteNode{};
    reused->SiteName = "New";
    reused->SiteAddress = "127.0.0.1 1";
    reused->HotList = true;
    ASSERT_EQ(AddSiteNode(siteList, std::move(reused))->node.get(), old);

    EXPECT_FALSE(HandleMenuPick({4, 0, tk::kNoSub}));
    EXPECT_FALSE(Logged("Connecting..."));
    EXPECT_EQ(sessionState.lastSiteListName, "before");
    RebuildMenus();
    EXPECT_EQ(tk::MenuUserData(MainWindowId(), {4, 0, tk::kNoSub}), old->id.value);
}

TEST_F(MenusTest, BuildingFailsWithoutAMainWindow) {
    CloseMainWindow();
    EXPECT_FALSE(BuildMenuStrip());
    RebuildMenus();  // nothing to install it on; must not fail
}

}  // namespace
}  // namespace vorlix::test
