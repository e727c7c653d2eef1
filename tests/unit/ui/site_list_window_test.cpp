// The site list window over the headless toolkit: enabling, picking,
// editing, moving rows and the keys.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ReadFile.h"
#include "SiteWindowScript.h"
#include "TempDirectory.h"
#include "platform/BreakSignals.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SiteList.h"
#include "ui/SiteConfigWindow.h"
#include "ui/SiteListRows.h"
#include "ui/SiteListWindow.h"
#include "ui/toolkit/Events.h"
#include "ui/toolkit/ListView.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix {
namespace {

namespace tk = toolkit;
namespace headless = toolkit::headless;
using test::BuildSiteList;
using test::DescribeSiteList;
using test::RowNamed;
using test::SelectedName;

tk::WindowId Win() { return SiteListWindowId(); }

// Turns a site name into its row index in siteList with RowNamed and clicks that row in the list
// gadget; with doubleClick set, the toolkit is told that the click is the second of a pair.
void Click(const std::string& name, bool doubleClick = false) {
    headless::ClickRow(Win(), GID_SL_LIST, RowNamed(siteList, name), doubleClick);
}
// A plain click followed by a flagged one on the same row. The double-click test shows that a
// flagged click on a row other than the one clicked before opens nothing, so the first click
// cannot be left out.
void DoubleClick(const std::string& name) {
    Click(name);
    Click(name, true);
}
void Press(SiteListGadget id) { headless::ClickGadget(Win(), id); }
// Returns what InjectRawInput reports for the key. The tests expect true for every key they send,
// including keys the window does nothing with, such as Return with nothing selected.
bool Key(tk::RawKey key) { return headless::InjectRawInput(Win(), {.key = key}); }

// The texts the view shows, hidden rows left out.
std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    // Takes the rows attached to the list gadget and keeps the first cell's text of each row not
    // marked hidden, so the members of a folded group drop out of the result.
    for (const tk::ListRow& row : *tk::AttachedRows(Win(), GID_SL_LIST))
        if (!row.hidden) texts.push_back(row.cells.at(0).text);
    return texts;
}

std::set<int> DisabledButtons() {
    std::set<int> disabled;
    // Walks every gadget id from GID_SL_CONNECT to GID_SL_ADDBAR, so it relies on the list
    // window's button ids forming one unbroken range. HasGadget is checked first because Edit mode
    // has no Connect gadget, and Connect then never appears in the result.
    for (int id = GID_SL_CONNECT; id <= GID_SL_ADDBAR; ++id)
        if (headless::HasGadget(Win(), id) && tk::GadgetDisabled(Win(), id)) disabled.insert(id);
    return disabled;
}

// Buttons that act on a selected row; with nothing selected, the first case below expects all of
// them disabled in both modes.
const std::set<int> kNeedSelection{GID_SL_EDIT, GID_SL_REMOVE, GID_SL_TOP, GID_SL_UP, GID_SL_DOWN, GID_SL_BOTTOM};

class SiteListWindowTest : public test::SiteWindowTest {};

TEST_F(SiteListWindowTest, ButtonsFollowTheSelectedKindInBothModes) {
    // In the layout strings, a trailing plus marks an open group, a leading dot a member of the
    // group before it, and = a bar. Apart from the empty selection, only a selected group disables
    // anything, and then only Connect in Pick mode.
    BuildSiteList(siteList, "A G+ .m = B");
    std::set<int> withConnect = kNeedSelection;
    withConnect.insert(GID_SL_CONNECT);
    struct Case {
        const char* row;  // nullptr: nothing selected
        std::set<int> pickDisabled;
        std::set<int> editDisabled;
    };
    // The first case runs before any click, so it sees the window as opened. Each later case
    // clicks its row, and nothing clears the selection between cases.
    const std::vector<Case> cases = {
        {nullptr, withConnect, kNeedSelection},
        {"G", {GID_SL_CONNECT}, {}},
        {"A", {}, {}},
        {"m", {}, {}},
        {"=", {}, {}},
    };
    for (const SiteListMode mode : {SiteListMode::Pick, SiteListMode::Edit}) {
        const bool pick = mode == SiteListMode::Pick;
        // Each case adds its click, if any, and its check as separate steps, so the check sees the
        // window after the click has been handled. The lambdas hold c by reference into cases,
        // which outlives this loop pass.
        std::vector<std::function<void()>> steps;
        for (const Case& c : cases) {
            if (c.row) steps.push_back([&c] { Click(c.row); });
            steps.push_back([&c, pick] {
                EXPECT_EQ(DisabledButtons(), pick ? c.pickDisabled : c.editDisabled) << (c.row ? c.row : "none");
            });
        }
        // Closing is the last step; whether Connect exists and the Close gadget's text are the
        // differences between the modes checked here.
        steps.push_back([pick] {
            EXPECT_EQ(headless::HasGadget(Win(), GID_SL_CONNECT), pick);
            EXPECT_EQ(tk::GadgetText(Win(), GID_SL_CLOSE), pick ? "C_ancel" : "OK");
            EXPECT_EQ(tk::WindowTitle(Win()), "Vorlix Sitelist");
            Press(GID_SL_CLOSE);
        });
        Script(steps);
        // Closing with GID_SL_CLOSE returns an empty SiteId in both modes, even though a row is
        // still selected at that point.
        EXPECT_EQ(OpenSiteList(mode), SiteId{});
        ExpectScriptDone();
    }
    // Only selections were made, so the hotlist must not be marked for rebuilding.
    EXPECT_FALSE(hotlistStale);
}

TEST_F(SiteListWindowTest, TheTreeIsDrawnInTheRowsAndGroupsFoldWithTheCursorKeys) {
    BuildSiteList(siteList, "A G+ .m1 .m2 H- .h = B");
    Script({[] {
                // Open and folded groups start with different marks, and members are indented by
                // four spaces; the folded H's member h is absent.
                EXPECT_EQ(ShownTexts(),
                          (std::vector<std::string>{"A", "\u25be G", "    m1", "    m2", "\u25b8 H", "=", "B"}));
                Click("G");
            },
            [] {
                // Cursor-left on the selected open group folds it and hides m1 and m2;
                // cursor-right on the folded H opens it.
                EXPECT_TRUE(Key(tk::RawKey::CursorLeft));
                EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"A", "\u25b8 G", "\u25b8 H", "=", "B"}));
                Click("H");
            },
            [] {
                EXPECT_TRUE(Key(tk::RawKey::CursorRight));
                EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"A", "\u25b8 G", "\u25be H", "    h", "=", "B"}));
                Press(GID_SL_CLOSE);
            }});
    EditSiteList();
    ExpectScriptDone();
    // The fold changes are written into the list itself: G is now folded with its members marked
    // hidden by the tilde, and H is open.
    EXPECT_EQ(DescribeSiteList(siteList), "A G- .m1~ .m2~ H+ .h = B");
    // Folding is no change of the list: the menus stay.
    EXPECT_FALSE(hotlistStale);
}

TEST_F(SiteListWindowTest, PickModeChoosesASiteByConnectDoubleClickOrReturn) {
    BuildSiteList(siteList, "A G+ .m = B");
    // Node pointers are taken before any script runs and compared with what FindSite resolves from
    // the returned SiteId, so the checks identify the very node and not just a name.
    const SiteNode* b = siteList.rows[static_cast<size_t>(RowNamed(siteList, "B"))].node.get();
    const SiteNode* m = siteList.rows[static_cast<size_t>(RowNamed(siteList, "m"))].node.get();
    const SiteNode* a = siteList.rows[static_cast<size_t>(RowNamed(siteList, "A"))].node.get();

    // A click on the bar, then Connect on it, which keeps the window open; Connect on site B ends
    // the pick.
    Script({[] { Click("="); },
            [] {
                Press(GID_SL_CONNECT);  // a bar is no site: the window stays
                Click("B");
            },
            [] { Press(GID_SL_CONNECT); }});
    EXPECT_EQ(FindSite(siteList, PickSiteFromList()), b);
    ExpectScriptDone();

    // A double-click on a bar chooses nothing; one on a group member chooses it just like a
    // top-level site.
    Script({[] { DoubleClick("="); }, [] { DoubleClick("m"); }});
    EXPECT_EQ(FindSite(siteList, PickSiteFromList()), m);
    ExpectScriptDone();

    // Return chooses only a site: with nothing selected or a group selected the window stays open,
    // and the third step's Return on A ends the pick.
    Script({[] {
                EXPECT_TRUE(Key(tk::RawKey::Return));  // nothing selected
                Click("G");
            },
            [] {
                EXPECT_TRUE(Key(tk::RawKey::Return));  // a group
                Click("A");
            },
            [] { EXPECT_TRUE(Key(tk::RawKey::Return)); }});
    EXPECT_EQ(FindSite(siteList, PickSiteFromList()), a);
    ExpectScriptDone();
}

TEST_F(SiteListWindowTest, EscapeAndTheCloseGadgetKeepTheChoiceTheClosingButtonDropsIt) {
    BuildSiteList(siteList, "A B");
    // With a row selected, both Escape and the window's close gadget end the pick with an empty
    // SiteId, the same as the Close button.
    Script({[] {
        Click("A");
        EXPECT_TRUE(Key(tk::RawKey::Escape));
    }});
    EXPECT_EQ(PickSiteFromList(), SiteId{});
    ExpectScriptDone();

    Script({[] {
        Click("B");
        headless::PressCloseGadget(Win());
    }});
    EXPECT_EQ(PickSiteFromList(), SiteId{});
    ExpectScriptDone();
}

// Told to end (SIGTERM), the window closes with nothing chosen.
TEST_F(SiteListWindowTest, TerminationClosesTheWindowWithoutAChoice) {
    BuildSiteList(siteList, "A B");
    Script({[] {
        Click("A");
        // The TERM break is raised while the window runs; the window then closes with no SiteId
        // returned, even though A is selected.
        RaiseBreaks(BREAK_TERM);
    }});
    EXPECT_EQ(PickSiteFromList(), SiteId{});
    // Takes both the C and TERM break bits back after the window has returned.
    TakeBreaks(BREAK_C | BREAK_TERM);
    ExpectScriptDone();
    EXPECT_EQ(Win(), tk::kNoWindow);
}

TEST_F(SiteListWindowTest, ReturnInEditModeClosesTheWindowOnASite) {
    // Return on a group leaves the Edit-mode window open. Return on member m closes it, and no
    // step presses Close, so this is how EditSiteList returns here.
    BuildSiteList(siteList, "A G+ .m");
    Script({[] { Click("G"); },
            [] {
                EXPECT_TRUE(Key(tk::RawKey::Return));
                Click("m");
            },
            [] { EXPECT_TRUE(Key(tk::RawKey::Return)); }});
    EditSiteList();
    ExpectScriptDone();
}

TEST_F(SiteListWindowTest, DoubleClickInEditModeOpensTheEditorAndCountsOnlyTwiceOnOneRow) {
    BuildSiteList(siteList, "A B = G+");
    Script({[] {
                // The second click lands on another row: no double-click.
                Click("A");
                Click("B", true);
                DoubleClick("=");  // a bar has no editor
            },
            [] {
                // Neither the mismatched pair of clicks nor the bar opened an editor.
                EXPECT_EQ(SiteConfigWindowId(), tk::kNoWindow);
                DoubleClick("G");
            },
            [] {
                ASSERT_NE(SiteConfigWindowId(), tk::kNoWindow);
                EXPECT_FALSE(headless::HasGadget(SiteConfigWindowId(),
                                                 GID_SC_ADDRESS));  // the group form
                EXPECT_TRUE(headless::BusyPointer(Win()));
                // The list waits for its editor: its input is not taken.
                Press(GID_SL_CLOSE);
                headless::ClickGadget(SiteConfigWindowId(), GID_SC_CANCEL);
            },
            [] {
                // After Cancel the busy pointer is gone, and a second Close press now closes the
                // list. This shows that the earlier press was dropped, not kept for later.
                EXPECT_EQ(SiteConfigWindowId(), tk::kNoWindow);
                EXPECT_FALSE(headless::BusyPointer(Win()));
                Press(GID_SL_CLOSE);
            }});
    EditSiteList();
    ExpectScriptDone();
    // Opening and cancelling the group editor changes nothing, so the hotlist is left alone.
    EXPECT_FALSE(hotlistStale);
}

TEST_F(SiteListWindowTest, MovingRowsKeepsTheSelectionAndRebuildsTheMenusAfterClosing) {
    BuildSiteList(siteList, "A B C G+ .m1 .m2");
    // Up moves C above B, and the selection moves with C, both in the list model and in the view
    // row tagged as selected.
    Script({[] { Click("C"); }, [] { Press(GID_SL_UP); },
            [] {
                EXPECT_EQ(DescribeSiteList(siteList), "A C B G+ .m1 .m2");
                EXPECT_EQ(SelectedName(siteList), "C");
                EXPECT_EQ(test::SelectedName(siteList), ShownTexts().at(1));
                // TaggedViewRow gives an index into all rows, hidden ones included, as the
                // cursor-key test shows; here it is 1 for C.
                EXPECT_EQ(TaggedViewRow(*tk::AttachedRows(Win(), GID_SL_LIST)), 1);
                // Top takes C to the front; then Top on group G takes the group with both its
                // members ahead of it.
                Press(GID_SL_TOP);
            },
            [] { Click("G"); }, [] { Press(GID_SL_TOP); },
            [] {
                EXPECT_EQ(DescribeSiteList(siteList), "G+ .m1 .m2 C A B");
                Click("m2");
            },
            [] {
                Press(GID_SL_DOWN);  // the last member leaves its group
            },
            [] { Click("A"); }, [] { Press(GID_SL_BOTTOM); },
            [] {
                // m2 left the group yet stayed directly after it, and Bottom moved A past B to the
                // end.
                EXPECT_EQ(DescribeSiteList(siteList), "G+ .m1 m2 C B A");
                Press(GID_SL_CLOSE);
            }});
    EditSiteList();
    ExpectScriptDone();
    // Reordering is a real change: the hotlist is marked for rebuilding and the settings as
    // changed.
    EXPECT_TRUE(hotlistStale);
    EXPECT_TRUE(settingsChanged);
}

TEST_F(SiteListWindowTest, NewSiteGroupBarAndRemove) {
    BuildSiteList(siteList, "A G+ .m");
    Script({[] { Press(GID_SL_NEWSITE); },
            [] {
                // The editor starts from a fresh anonymous site on port 21.
                const tk::WindowId editor = SiteConfigWindowId();
                ASSERT_NE(editor, tk::kNoWindow);
                EXPECT_EQ(tk::GadgetText(editor, GID_SC_NAME), "(New)");
                EXPECT_EQ(tk::GadgetValue(editor, GID_SC_PORT), 21);
                EXPECT_EQ(tk::GadgetValue(editor, GID_SC_ANONYMOUS), 1);
                headless::ClickGadget(editor, GID_SC_CANCEL);
            },
            [] {
                // Cancelling the new site's editor leaves the list as it was.
                EXPECT_EQ(DescribeSiteList(siteList), "A G+ .m");
                Press(GID_SL_NEWSITE);
            },
            [] {
                headless::TypeText(SiteConfigWindowId(), GID_SC_NAME, "Mirror");
                headless::ClickGadget(SiteConfigWindowId(), GID_SC_OK);
            },
            [] {
                // A confirmed new site is appended at the end and selected; as a site in Pick mode
                // it enables every button, Connect included.
                EXPECT_EQ(DescribeSiteList(siteList), "A G+ .m Mirror");
                EXPECT_EQ(SelectedName(siteList), "Mirror");
                EXPECT_EQ(DisabledButtons(), std::set<int>{});
                Press(GID_SL_NEWGROUP);
            },
            [] {
                headless::TypeText(SiteConfigWindowId(), GID_SC_NAME, "Work");
                headless::ClickGadget(SiteConfigWindowId(), GID_SC_OK);
            },
            [] {
                // The new group Work is added after Mirror and selected, and as a group it
                // disables only Connect.
                EXPECT_EQ(SelectedName(siteList), "Work");
                EXPECT_EQ(DisabledButtons(), std::set<int>{GID_SL_CONNECT});
                Press(GID_SL_ADDBAR);
            },
            [] {
                // The new bar is selected; its name is fifteen equals signs.
                EXPECT_EQ(SelectedName(siteList), "===============");
                Click("G");
            },
            [] { Press(GID_SL_REMOVE); },
            [] {
                // Removing group G lifts its member m to the top level in the group's place and
                // clears the selection. Work was created folded, as its trailing minus shows.
                EXPECT_EQ(DescribeSiteList(siteList), "A m Mirror Work- ===============");
                EXPECT_EQ(SelectedName(siteList), "(nothing)");
                // With no selection, every button that needs one is disabled, and Connect too.
                EXPECT_EQ(DisabledButtons(), (std::set<int>{GID_SL_CONNECT, GID_SL_EDIT, GID_SL_REMOVE, GID_SL_TOP,
                                                            GID_SL_UP, GID_SL_DOWN, GID_SL_BOTTOM}));
                Press(GID_SL_CLOSE);
            }});
    // This run is in Pick mode, which is why Connect was present above; closing with the button
    // picks nothing.
    EXPECT_EQ(PickSiteFromList(), SiteId{});
    ExpectScriptDone();
    EXPECT_TRUE(hotlistStale);
}

// Every change made in the window, and only a change, is saved at once
// with the preferences as last filed; the flag for the exit prompt keeps
// what it said before.
TEST_F(SiteListWindowTest, ChangesAreSavedAtOnceWithoutTheOtherPreferences) {
    const test::TempDir temp;
    settingsPath = temp / "Vorlix.xml";
    // Records the current preferences as the filed state. LogLines is then changed in memory only
    // and settingsChanged is set, so the test can see that the site list's saves leave both alone.
    RememberSettingsAsFiled();
    settings.LogLines = 999;  // changed, not saved
    settingsChanged = true;
    BuildSiteList(siteList, "A");
    // ReadFileOrEmpty gives an empty string while nothing has been written to settingsPath, which
    // the first checks rely on.
    const auto saved = [] { return test::ReadFileOrEmpty(settingsPath); };
    Script({[] { Press(GID_SL_NEWSITE); },
            [] { headless::ClickGadget(SiteConfigWindowId(), GID_SC_CANCEL); },
            [&] {
                EXPECT_EQ(saved(), "") << "a cancelled site is no change";
                Click("A");
            },
            [&] {
                EXPECT_EQ(saved(), "") << "a click is no change";
                Press(GID_SL_NEWSITE);
            },
            [] {
                headless::TypeText(SiteConfigWindowId(), GID_SC_NAME, "Mirror");
                headless::ClickGadget(SiteConfigWindowId(), GID_SC_OK);
            },
            [&] {
                EXPECT_NE(saved().find("Mirror"), std::string::npos);
                EXPECT_TRUE(settingsChanged) << "the log lines still wait";
                // Cleared by hand so that the next save can be seen not to set it again.
                settingsChanged = false;
                Press(GID_SL_EDIT);
            },
            [] {
                headless::TypeText(SiteConfigWindowId(), GID_SC_NAME, "Renamed");
                headless::ClickGadget(SiteConfigWindowId(), GID_SC_OK);
            },
            [&] {
                EXPECT_NE(saved().find("Renamed"), std::string::npos);
                EXPECT_FALSE(settingsChanged) << "nothing else waits";
                Press(GID_SL_TOP);
            },
            [&] {
                // Order in the file follows the list: after Top, the Renamed element comes before
                // A's.
                EXPECT_LT(saved().find(">Renamed<"), saved().find(">A<"));
                Press(GID_SL_REMOVE);
            },
            [&] {
                // Remove drops the site from the file at once as well.
                EXPECT_EQ(saved().find("Renamed"), std::string::npos);
                EXPECT_FALSE(settingsChanged);
                Press(GID_SL_CLOSE);
            }});
    EditSiteList();
    ExpectScriptDone();
    // Reading the file back gives the LogLines value as it was filed, not 999, and the single
    // remaining site.
    ASSERT_TRUE(LoadSettings(settingsPath));
    EXPECT_EQ(settings.LogLines, 200);
    EXPECT_EQ(DescribeSiteList(siteList), "A");
}

TEST_F(SiteListWindowTest, CursorKeysWalkTheShownRowsAndTheWheelScrolls) {
    std::string layout = "G- .h1 .h2 A B";
    // Forty extra sites make the list longer than the view so that it can scroll; G is folded over
    // h1 and h2.
    for (int i = 0; i < 40; ++i) layout += " s" + std::to_string(i);
    BuildSiteList(siteList, layout);
    Script({[] {
                EXPECT_TRUE(Key(tk::RawKey::CursorUp));  // nothing selected: the first row
                EXPECT_EQ(SelectedName(siteList), "G");
                EXPECT_TRUE(Key(tk::RawKey::CursorUp));  // at the first row nothing changes
                EXPECT_EQ(SelectedName(siteList), "G");
                EXPECT_TRUE(Key(tk::RawKey::CursorDown));  // over the hidden members
                EXPECT_EQ(SelectedName(siteList), "A");
                EXPECT_EQ(DisabledButtons(), std::set<int>{});
                // The tagged row counts hidden rows too: it equals A's list index 3, though only G
                // is shown before A.
                EXPECT_EQ(TaggedViewRow(*tk::AttachedRows(Win(), GID_SL_LIST)), RowNamed(siteList, "A"));
                Click("s39");
            },
            [] {
                // Cursor-down on the last row keeps the selection there.
                EXPECT_TRUE(Key(tk::RawKey::CursorDown));
                EXPECT_EQ(SelectedName(siteList), "s39");

                // The first wheel turn leaves the view where the second can move it. The check
                // only requires that +2 notches add exactly two to the top row index.
                EXPECT_TRUE(headless::InjectRawInput(Win(), {.wheelNotches = -3}));
                const int top = headless::ListTopRow(Win(), GID_SL_LIST);
                EXPECT_TRUE(headless::InjectRawInput(Win(), {.wheelNotches = 2}));
                EXPECT_EQ(headless::ListTopRow(Win(), GID_SL_LIST), top + 2);
                EXPECT_TRUE(Key(tk::RawKey::Escape));
            }});
    EditSiteList();
    ExpectScriptDone();
}

TEST_F(SiteListWindowTest, HelpShowsTheSiteListPage) {
    Script({[] {
        EXPECT_TRUE(Key(tk::RawKey::Help));
        // The shown help reference must end with the site list anchor; on failure, the message
        // prints the whole reference.
        EXPECT_TRUE(headless::ShownHelpPage().ends_with("#SITELIST")) << headless::ShownHelpPage();
        Press(GID_SL_CLOSE);
    }});
    EditSiteList();
    ExpectScriptDone();
}

TEST_F(SiteListWindowTest, OnlyOneWindowAtATime) {
    Script({[] {
        // Called while the list is open, PickSiteFromList returns an empty SiteId at once and
        // opens no second window.
        EXPECT_EQ(PickSiteFromList(), SiteId{});
        EXPECT_EQ(headless::OpenWindows().size(), 1u);
        Press(GID_SL_CLOSE);
    }});
    EditSiteList();
    ExpectScriptDone();
    // After closing, no window id is left and the headless toolkit has no windows open.
    EXPECT_EQ(SiteListWindowId(), tk::kNoWindow);
    EXPECT_TRUE(headless::OpenWindows().empty());
}

}  // namespace
}  // namespace vorlix
