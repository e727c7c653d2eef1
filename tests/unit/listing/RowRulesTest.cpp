// Which rows the dot-file switch hides and which a pattern tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsGlobalsGuard.h"
#include "listing/ListOrder.h"
#include "listing/RowRules.h"

namespace vorlix {
namespace {

// Fixture whose members are built before the constructor body runs, so the guard already exists
// when settings.Showdotfiles is switched on; every test starts from the same five files with dot
// files shown and nothing tagged.
class RowRulesTest : public ::testing::Test {
protected:
    RowRulesTest() {
        settings.Showdotfiles = true;
        SortOrder unsorted;
        unsorted.mode = -1;
        // Unsorted: each row goes to the head, so add in reverse.
        for (const char* name : {"notes.TXT", "image.lha", "archive.lha", ".profile", ".hidden.lha"})
            EXPECT_TRUE(AddEntry(list, name, "Jan  1  2000", "u", "g", MODE_FILE, 1, unsorted));
    }
    // Names come back in row order, so each expected vector in the tests lists names in the order
    // the field comment gives.
    std::vector<std::string> Tagged() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < list.rows.size(); ++i)
            if (list.rows[i].tagged) names.push_back(list.Entry(i)->name);
        return names;
    }
    test::SettingsGlobalsGuard guard;
    // Tests index rows by these positions: 0 .hidden.lha, 1 .profile, 2 archive.lha, 3 image.lha,
    // 4 notes.TXT.
    DirList list;  // .hidden.lha .profile archive.lha image.lha notes.TXT
};

// Hiding drops the tags of the two dot-file rows. Showing them again brings back no tag that was
// dropped, and it leaves tags as they stand: row 2, untagged by hand, stays untagged.
TEST_F(RowRulesTest, DotFileSwitchHidesAndUntagsThenShowsKeepingTags) {
    for (auto& row : list.rows) row.tagged = true;
    ApplyDotFileSwitch(list, false);
    EXPECT_EQ(Tagged(), (std::vector<std::string>{"archive.lha", "image.lha", "notes.TXT"}));
    EXPECT_TRUE(list.rows[0].hidden);
    EXPECT_TRUE(list.rows[1].hidden);
    EXPECT_FALSE(list.rows[2].hidden);

    list.rows[2].tagged = false;
    ApplyDotFileSwitch(list, true);
    for (const auto& row : list.rows) EXPECT_FALSE(row.hidden);
    EXPECT_EQ(Tagged(), (std::vector<std::string>{"image.lha", "notes.TXT"}));
}

// The count is of rows newly tagged. The first pattern adds archive.lha and image.lha, giving 2.
// The second pattern matches only those same two rows, which are already tagged, so it returns 0
// rather than nullopt.
TEST_F(RowRulesTest, PatternTagsShownMatchesIgnoringCaseAndNeverUntags) {
    ApplyDotFileSwitch(list, false);
    list.rows[4].tagged = true;  // notes.TXT, not matched below

    const std::optional<size_t> added = TagByPattern(list, "#?.LHA");
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(*added, 2u);  // the hidden .hidden.lha stays untagged
    EXPECT_EQ(Tagged(), (std::vector<std::string>{"archive.lha", "image.lha", "notes.TXT"}));

    EXPECT_EQ(TagByPattern(list, "(a|i)#?"), std::optional<size_t>(0));
}

// An unclosed group, an unclosed class and a lone '#' each give nullopt, and no row gets tagged.
TEST_F(RowRulesTest, PatternThatDoesNotCompileTagsNothing) {
    for (const char* bad : {"(#?.lha", "[a-", "#"}) {
        EXPECT_FALSE(TagByPattern(list, bad).has_value()) << bad;
    }
    EXPECT_TRUE(Tagged().empty());
}

}  // namespace
}  // namespace vorlix
