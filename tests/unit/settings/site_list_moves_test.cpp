// The tree rules of Up, Down, Top and Bottom, as sequences of moves on one
// list: after each move the whole list, the selected row and whether the
// list changed (and the change flags with it) are checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site_list_fixture.h"

namespace vorlix::test {
namespace {

// Select picks the row by name in the test loop; the four others are passed to Apply.
enum class Op { Select, Up, Down, Top, Bottom };

// One step of a sequence; the argument is either a row name or the list's expected description.
struct Step {
    Op op;
    std::string argument;  // Select: the row's name; moves: the expected list
    // For a move: the expected return value, and the expected state of both change flags.
    bool changes = false;  // moves only
};

// The steps run in order on one list, so each starts from the result of the one before it.
struct MoveCase {
    const char* title;
    const char* layout;
    std::vector<Step> steps;
};

Step Select(std::string name) { return {Op::Select, std::move(name), false}; }
// Move expects the list to change; Still expects the move to be refused and the list left as
// described.
Step Move(Op op, std::string expected) { return {op, std::move(expected), true}; }
Step Still(Op op, std::string expected) { return {op, std::move(expected), false}; }

// Select is handled by the test loop before Apply is called, so its case here only falls through
// to false.
bool Apply(Op op, SiteList& list) {
    switch (op) {
    case Op::Up: return SiteListUp(list);
    case Op::Down: return SiteListDown(list);
    case Op::Top: return SiteListTop(list);
    case Op::Bottom: return SiteListBottom(list);
    case Op::Select: break;
    }
    return false;
}

// Built once on the first call. The rules shown: a site just below an expanded group joins it as
// the last member, and one below a collapsed group jumps over the group and its members. A first
// member going up leaves its group above it, a last member going down only leaves its group, and a
// member with no group above becomes top-level where it is.
const std::vector<MoveCase>& MoveCases() {
    static const std::vector<MoveCase> cases = {
        {"top-level rows climb one by one and stop at the head",
         "A B C",
         {Select("C"), Move(Op::Up, "A C B"), Move(Op::Up, "C A B"), Still(Op::Up, "C A B")}},
        {"a site below an expanded group joins it, then climbs among the members",
         "G+ .m1 .m2 S",
         {Select("S"), Move(Op::Up, "G+ .m1 .m2 .S"), Move(Op::Up, "G+ .m1 .S .m2"), Select("m1"),
          Move(Op::Up, "m1 G+ .S .m2")}},
        {"a site below a collapsed group jumps over the group and its members",
         "A G- .m1 .m2 S",
         {Select("S"), Move(Op::Up, "A S G- .m1~ .m2~"), Move(Op::Up, "S A G- .m1~ .m2~")}},
        {"a site directly below an empty collapsed group moves above it",
         "G- S",
         {Select("S"), Move(Op::Up, "S G-")}},
        {"a site directly below an expanded group becomes its first member",
         "G+ S",
         {Select("S"), Move(Op::Up, "G+ .S"), Move(Op::Up, "S G+"), Still(Op::Up, "S G+")}},
        {"a group moves up over a site and over another group, members along",
         "A H- .h1 G+ .m1 .m2",
         {Select("G"), Move(Op::Up, "A G+ .m1 .m2 H- .h1~"), Move(Op::Up, "G+ .m1 .m2 A H- .h1~"),
          Still(Op::Up, "G+ .m1 .m2 A H- .h1~")}},
        {"a group moves down over a site and over another group, members along",
         "G+ .m1 .m2 A H- .h1",
         {Select("G"), Move(Op::Down, "A G+ .m1 .m2 H- .h1~"), Move(Op::Down, "A H- .h1~ G+ .m1 .m2"),
          Still(Op::Down, "A H- .h1~ G+ .m1 .m2")}},
        {"top-level rows descend one by one and stop at the tail",
         "A B C",
         {Select("A"), Move(Op::Down, "B A C"), Move(Op::Down, "B C A"), Still(Op::Down, "B C A")}},
        {"a site above an expanded group becomes its first member and descends",
         "S G+ .m1 .m2",
         {Select("S"), Move(Op::Down, "G+ .S .m1 .m2"), Move(Op::Down, "G+ .m1 .S .m2"),
          Move(Op::Down, "G+ .m1 .m2 .S"), Still(Op::Down, "G+ .m1 .m2 .S")}},
        {"the last member leaves its group going down without moving",
         "G+ .m1 .m2 S",
         {Select("m2"), Move(Op::Down, "G+ .m1 m2 S"), Move(Op::Down, "G+ .m1 S m2")}},
        {"a member above the next group leaves its group, then joins the next",
         "G+ .m1 H+ .h1",
         {Select("m1"), Move(Op::Down, "G+ m1 H+ .h1"), Move(Op::Down, "G+ H+ .m1 .h1")}},
        {"a site above a collapsed group jumps below it and its members",
         "S G- .m1 .m2 B",
         {Select("S"), Move(Op::Down, "G- .m1~ .m2~ S B"), Move(Op::Down, "G- .m1~ .m2~ B S")}},
        {"a member with no group above becomes top-level in place",
         "A .x",
         {Select("x"), Move(Op::Up, "A x"), Move(Op::Up, "x A")}},
        {"a site below a hidden member with no group above goes to the head",
         ".x S",
         {Select("S"), Move(Op::Up, "S .x~")}},
        {"bars follow the same rules as sites; the last row never moves down",
         "G+ .m1 =",
         {Select("="), Move(Op::Up, "G+ .m1 .="), Still(Op::Down, "G+ .m1 .="), Move(Op::Up, "G+ .= .m1"),
          Move(Op::Down, "G+ .m1 .=")}},
        {"Top and Bottom move a site to either end",
         "A G+ .m1 B",
         {Select("B"), Move(Op::Top, "B A G+ .m1"), Still(Op::Top, "B A G+ .m1"), Move(Op::Bottom, "A G+ .m1 B"),
          Still(Op::Bottom, "A G+ .m1 B")}},
        {"Top and Bottom move a group with its members",
         "A G+ .m1 .m2 B",
         {Select("G"), Move(Op::Top, "G+ .m1 .m2 A B"), Move(Op::Bottom, "A B G+ .m1 .m2"),
          Still(Op::Bottom, "A B G+ .m1 .m2")}},
        {"Top and Bottom leave a member where it is",
         "A G+ .m1 .m2",
         {Select("m1"), Still(Op::Top, "A G+ .m1 .m2"), Still(Op::Bottom, "A G+ .m1 .m2")}},
    };
    return cases;
}

TEST(SiteListMoves, SequencesFollowTheTreeRules) {
    SiteList list;
    // One list is rebuilt for each case; selectedName remembers the name picked by the last Select
    // step.
    for (const MoveCase& c : MoveCases()) {
        SCOPED_TRACE(c.title);
        BuildSiteList(list, c.layout);
        std::string selectedName;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            if (step.op == Op::Select) {
                list.selected = RowNamed(list, step.argument);
                selectedName = step.argument;
                continue;
            }
            // The flags are cleared before each move so that both reflect only this step; each is
            // raised exactly when the list changes.
            ClearChangeFlags();
            EXPECT_EQ(Apply(step.op, list), step.changes);
            EXPECT_EQ(DescribeSiteList(list), step.argument);
            // The selection is checked by name, so it must follow the moved row to its new index.
            EXPECT_EQ(SelectedName(list), selectedName);
            EXPECT_EQ(settingsChanged, step.changes);
            EXPECT_EQ(hotlistStale, step.changes);
        }
    }
}

// The build selects nothing, so all four moves return false and leave the list and the flags
// alone.
TEST(SiteListMoves, NothingSelectedMovesNothing) {
    SiteList list;
    BuildSiteList(list, "A G+ .m1 B");
    for (const auto move : {SiteListUp, SiteListDown, SiteListTop, SiteListBottom}) {
        ClearChangeFlags();
        EXPECT_FALSE(move(list));
        EXPECT_EQ(DescribeSiteList(list), "A G+ .m1 B");
        EXPECT_FALSE(settingsChanged);
        EXPECT_FALSE(hotlistStale);
    }
    // An index past the end is refused by Up and Down just like no selection.
    list.selected = 17;  // stale index past the end
    EXPECT_FALSE(SiteListUp(list));
    EXPECT_FALSE(SiteListDown(list));
}

// Bottom moves the group and its two members as one block behind B. Pointer identity shows the
// nodes are moved, not copied, and the selection follows the group from index 1 to index 2.
TEST(SiteListMoves, NodesTravelWithTheirRows) {
    SiteList list;
    BuildSiteList(list, "A G+ .m1 .m2 B");
    const SiteNode* group = list.rows[1].node.get();
    const SiteNode* member = list.rows[3].node.get();
    list.selected = 1;
    ASSERT_TRUE(SiteListBottom(list));
    EXPECT_EQ(list.rows[2].node.get(), group);
    EXPECT_EQ(list.rows[4].node.get(), member);
    EXPECT_EQ(list.selected, 2);
}

}  // namespace
}  // namespace vorlix::test
