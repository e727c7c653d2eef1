// The cache of directory lists and the labels of its drop-down.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SettingsGlobalsGuard.h"
#include "listing/DirCache.h"
#include "listing/ListOrder.h"

namespace vorlix {
namespace {

// Filled by the handler the fixture installs and never cleared between tests, so each test reads
// it only after one of its own cache calls has rewritten it.
std::vector<std::string> lastLabels;
void KeepLabels(const std::vector<std::string>& labels) { lastLabels = labels; }

// A one-entry list with a fixed date; a refused AddEntry fails the test through EXPECT_TRUE but
// still returns the list.
std::unique_ptr<DirList> ListOf(const char* name) {
    auto list = std::make_unique<DirList>();
    EXPECT_TRUE(AddEntry(*list, name, "Jan  1  2000", "u", "g", MODE_FILE, 1, {}));
    return list;
}

class DirCacheTest : public ::testing::Test {
protected:
    // The guard is declared before the cache, so it is built first and destroyed last; these
    // settings change only once it exists.
    DirCacheTest() {
        settings.CacheSize = 5;
        settings.Showdotfiles = true;
        cache.SetLabelsHandler(KeepLabels);
    }
    test::SettingsGlobalsGuard guard;
    DirCache cache;
};

// Five lists fit, so the sixth store drops /1. Labels run newest first, and the Lookup of /2 moves
// it to the front, as the expected order shows.
TEST_F(DirCacheTest, SixthDirectoryDropsTheFirstVisited) {
    for (const char* path : {"/1", "/2", "/3", "/4", "/5", "/6"}) cache.Store(ListOf(path), path);
    EXPECT_EQ(cache.Lookup("/1"), nullptr);
    EXPECT_NE(cache.Lookup("/2"), nullptr);
    EXPECT_EQ(lastLabels, (std::vector<std::string>{"/2", "/6", "/5", "/4", "/3"}));
}

// A size of 0 still keeps the latest list, so /a goes when /b arrives.
TEST_F(DirCacheTest, SizeZeroKeepsOne) {
    settings.CacheSize = 0;
    cache.Store(ListOf("a"), "/a");
    cache.Store(ListOf("b"), "/b");
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(lastLabels, std::vector<std::string>{"/b"});
}

// The second store under /pub replaces the first, leaving two lists, and keys match exactly, so
// /PUB finds nothing.
TEST_F(DirCacheTest, StoringAgainReplacesAndKeysAreExact) {
    cache.Store(ListOf("old"), "/pub");
    cache.Store(ListOf("x"), "/other");
    cache.Store(ListOf("new"), "/pub");
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Lookup("/pub")->Entry(0)->name, "new");
    EXPECT_EQ(cache.Lookup("/PUB"), nullptr);
    cache.Forget("/pub");
    EXPECT_EQ(lastLabels, std::vector<std::string>{"/other"});
}

// Lookup sets the tag and hidden flags, not Store: Showdotfiles goes off only after storing, yet
// the row comes back hidden and untagged.
TEST_F(DirCacheTest, LookupUntagsAndAppliesTheDotFileRuleAsItIsNow) {
    auto list = ListOf(".hidden");
    list->rows[0].tagged = true;
    cache.Store(std::move(list), "/");
    settings.Showdotfiles = false;
    DirList* found = cache.Lookup("/");
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(found->rows[0].tagged);
    EXPECT_TRUE(found->rows[0].hidden);
    settings.Showdotfiles = true;
    EXPECT_FALSE(cache.Lookup("/")->rows[0].hidden);
}

// Under ASan a list freed too early, or never, shows here.
TEST_F(DirCacheTest, ClearKeepsTheShownListUntilAnotherIsShown) {
    // Clear empties the index but leaves the shown list alive; only ViewShows with another list
    // frees it.
    cache.Store(ListOf("shown"), "/shown");
    cache.Store(ListOf("other"), "/other");
    DirList* shown = cache.Lookup("/shown");
    cache.Clear(false, shown);
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_TRUE(lastLabels.empty());
    EXPECT_EQ(shown->Entry(0)->name, "shown");  // still alive
    EXPECT_EQ(cache.Lookup("/shown"), nullptr);  // but read again next time
    cache.ViewShows(shown);
    EXPECT_EQ(shown->Entry(0)->name, "shown");
    auto next = ListOf("next");
    cache.ViewShows(next.get());  // frees the left-over list
    cache.Store(std::move(next), "/shown");
    cache.Clear(true, nullptr);
    EXPECT_EQ(cache.Count(), 0u);
}

}  // namespace
}  // namespace vorlix
