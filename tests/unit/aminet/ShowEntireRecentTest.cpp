// The "Show entire RECENT" switch on the shown index, and "Reset
// Aminet-date".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SettingsGlobalsGuard.h"
#include "aminet/AminetDate.h"
#include "aminet/AminetList.h"
#include "aminet/ShowEntireRecent.h"
#include "listing/FileListView.h"
#include "listing/ListOrder.h"

namespace vorlix {
namespace {

class ShowEntireRecentTest : public ::testing::Test {
protected:
    // The index as read with the switch off: one new entry, one old, one
    // new in a hidden archive directory.
    void SetUp() override {
        const auto pattern = AmigaPattern::Compile("mods/#?", true);
        ASSERT_TRUE(pattern);
        AdtReading reading{.lastVisit = 100, .hide = &*pattern, .sortMode = SORT_BY_DATE};
        for (const char* line :
             {"200@util/arc@new.lha@1@4@1@x@", "50@util/arc@old.lha@1@4@1@x@", "300@mods/pop@hit.mod@1@4@1@x@"})
            ASSERT_EQ(AddAdtEntry(list_, line, reading), 0);
        fileList = &list_;
    }
    void TearDown() override { fileList = nullptr; }

    std::vector<bool> Hidden() const {
        std::vector<bool> hidden;
        for (const ListRow& row : list_.rows) hidden.push_back(row.hidden);
        return hidden;
    }

    test::SettingsGlobalsGuard guard_;
    DirList list_;
};

TEST_F(ShowEntireRecentTest, OnShowsEveryRowAndOffHidesAndUntagsTheOldAndThePatternsOnes) {
    ASSERT_EQ(Hidden(), (std::vector<bool>{true, false, true}));  // hit.mod, new.lha, old.lha
    settingsChanged = false;

    EXPECT_EQ(ShowEntireRecent(true), std::nullopt);
    EXPECT_TRUE(settings.ShowAllADTFiles);
    EXPECT_EQ(Hidden(), (std::vector<bool>{false, false, false}));
    for (ListRow& row : list_.rows) row.tagged = true;

    EXPECT_EQ(ShowEntireRecent(false), MainState::RowsTagged);  // new.lha keeps its tag
    EXPECT_FALSE(settings.ShowAllADTFiles);
    EXPECT_EQ(Hidden(), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(list_.rows[0].tagged);
    EXPECT_TRUE(list_.rows[1].tagged);
    EXPECT_FALSE(list_.rows[2].tagged);
    EXPECT_EQ(list_.rows.size(), 3u);
    // The switch is not a change of the settings file.
    EXPECT_FALSE(settingsChanged);

    list_.rows[1].tagged = false;
    EXPECT_EQ(ShowEntireRecent(false), MainState::Connected);
}

TEST_F(ShowEntireRecentTest, TheMessageRowComesWhenNothingIsNewAndGoesWithTheWholeIndex) {
    // Nothing new: the fresh entry is passed over by the user's visit.
    list_.Entry(1)->adtFlags &= ~ADT_NEW;
    EXPECT_EQ(ShowEntireRecent(false), MainState::Connected);
    ASSERT_EQ(list_.rows.size(), 4u);
    EXPECT_TRUE(IsMessageRow(list_.rows.back()));
    EXPECT_FALSE(list_.rows.back().hidden);
    // Switching off again does not add a second one.
    ShowEntireRecent(false);
    EXPECT_EQ(list_.rows.size(), 4u);

    ShowEntireRecent(true);
    ASSERT_EQ(list_.rows.size(), 3u);
    EXPECT_EQ(Hidden(), (std::vector<bool>{false, false, false}));
}

TEST_F(ShowEntireRecentTest, WithoutAListOnlyTheSettingChanges) {
    fileList = nullptr;
    EXPECT_EQ(ShowEntireRecent(true), std::nullopt);
    EXPECT_TRUE(settings.ShowAllADTFiles);
    EXPECT_EQ(ShowEntireRecent(false), std::nullopt);
    EXPECT_FALSE(settings.ShowAllADTFiles);
}

TEST(ResetAminetDate, ForgetsTheLastVisitAndTheLastMessage) {
    test::SettingsGlobalsGuard guard;
    settings.LastAminetDate = 1700000000;
    settings.LastAMOTD = 1700000001;
    settingsChanged = false;
    ResetAminetDate();
    EXPECT_EQ(settings.LastAminetDate, 0u);
    EXPECT_EQ(settings.LastAMOTD, 0u);
    EXPECT_TRUE(settingsChanged);
}

}  // namespace
}  // namespace vorlix
