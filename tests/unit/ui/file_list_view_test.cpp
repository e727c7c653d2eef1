// The file list view over the headless toolkit: what it shows, and that no
// list is freed while it shows it. Under ASan a list freed too early is a
// use-after-free here, and a left-over list is checked to be freed once the
// view shows another.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SettingsGlobalsGuard.h"
#include "listing/FileListView.h"
#include "listing/ListOrder.h"
#include "ui/FileListGadget.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/ListView.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/headless/Headless.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Set under either compiler's way of reporting AddressSanitizer, which switches on the check that
// the left-over list was freed.
#define VORLIX_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORLIX_TEST_ASAN 1
#endif
#ifdef VORLIX_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace vorlix {
namespace {

namespace tk = toolkit;
constexpr tk::GadgetId kView = 1;

// Every entry gets the same date, owner, group, mode and size. Each AddEntry is checked with
// EXPECT, so a rejected name is reported but the list is still returned.
std::unique_ptr<DirList> ListOf(std::initializer_list<const char*> names) {
    auto list = std::make_unique<DirList>();
    for (const char* name : names)
        EXPECT_TRUE(AddEntry(*list, name, "Jan  1  2000", "u", "g", MODE_FILE, 1, {}));
    return list;
}

// Reads the shown rows as the view would draw them.
std::vector<std::string> ShownNames(tk::WindowId window) {
    // With no rows attached the result is empty. Otherwise it takes column 0's text of each row.
    std::vector<std::string> names;
    if (const tk::RowList* rows = tk::AttachedRows(window, kView))
        for (size_t i = 0; i < rows->size(); ++i) names.push_back(tk::ViewCell(window, kView, i, 0).value().text);
    return names;
}

class FileListViewTest : public ::testing::Test {
protected:
    // These settings are written after guard_ has been constructed as a member. A cache size of 5
    // keeps every list these tests store from being dropped for room.
    void SetUp() override {
        settings.CacheSize = 5;
        settings.Showdotfiles = true;
        int argc = 0;
        ASSERT_TRUE(tk::InitToolkit(argc, nullptr));
        tk::WindowSpec spec;
        spec.geometry = {0, 0, 400, 300};
        tk::GadgetSpec view = tk::ListView(kView, {tk::ListColumn{}});
        view.multiSelect = true;
        spec.layout.children.push_back(tk::Child(std::move(view), {}, 1, 6));
        window_ = tk::OpenWindow(spec);
        ASSERT_NE(window_, tk::kNoWindow);
        InstallFileListView(window_, kView);
    }
    void TearDown() override {
        // The undo runs in the reverse order of SetUp. Clearing the whole cache first lets the
        // view and fileList let go of their lists before the view is removed and the window
        // closed.
        ClearDirCache(true);
        RemoveFileListView();
        tk::CloseWindow(window_);
        tk::ShutdownToolkit();
    }
    // A directory read and shown, the way changing into it does.
    void Visit(std::unique_ptr<DirList> list, const char* path) {
        // Follows the order of a directory change: detach the view, give the list to the cache,
        // point fileList at it, then show it with a reset. The raw pointer is taken before the
        // move, which leaves `list` empty.
        DetachDirList();
        DirList* raw = list.get();
        dirCache.Store(std::move(list), path);
        fileList = raw;
        ShowDirList(true);
    }

    test::SettingsGlobalsGuard guard_;
    tk::WindowId window_ = tk::kNoWindow;
};

TEST_F(FileListViewTest, ShowsTheListWithItsColumnsAndDetaches) {
    Visit(ListOf({"a", "b"}), "/pub");
    EXPECT_EQ(tk::AttachedRows(window_, kView), &fileList->rows);
    const std::vector<tk::ListColumn> columns = tk::headless::ListColumns(window_, kView);
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_EQ(columns[0].weight, 100);
    EXPECT_TRUE(columns[3].alignRight);
    DetachDirList();
    EXPECT_EQ(tk::AttachedRows(window_, kView), nullptr);
    fileList = nullptr;
    // With fileList null nothing is attached again, so the view does not keep the detached rows.
    ShowDirList(true);  // none to show: the view stays empty
    EXPECT_EQ(tk::AttachedRows(window_, kView), nullptr);
}

TEST_F(FileListViewTest, ResetShowsTheTopUntaggedElseTheViewKeepsItsPlace) {
    std::unique_ptr<DirList> list = std::make_unique<DirList>();
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(AddEntry(*list, "f" + std::to_string(100 + i), "Jan  1  2000", "u", "g", MODE_FILE, 1, {}));
    Visit(std::move(list), "/many");
    // After scrolling down by 10 and clicking row 12, the click tags that row because the view
    // allows several to be selected.
    tk::ScrollList(window_, kView, tk::ScrollStep::LineDown, 10);
    tk::headless::ClickRow(window_, kView, 12);
    ASSERT_EQ(tk::headless::ListTopRow(window_, kView), 10);

    // With no reset, the top row stays at 10 and the tag stays. With a reset, the view goes back
    // to row 0 and row 12 is untagged.
    ShowDirList(false);
    EXPECT_EQ(tk::headless::ListTopRow(window_, kView), 10);
    EXPECT_TRUE(fileList->rows[12].tagged);

    ShowDirList(true);
    EXPECT_EQ(tk::headless::ListTopRow(window_, kView), 0);
    EXPECT_FALSE(fileList->rows[12].tagged);
}

TEST_F(FileListViewTest, ClearKeepsTheShownListUntilTheViewShowsAnother) {
    Visit(ListOf({"old"}), "/old");
    Visit(ListOf({"shown"}), "/shown");
    DirList* leftOver = fileList;

    // This clear empties the cache but leaves the shown list alive and attached, because the view
    // still draws it.
    ClearDirCache(false);
    EXPECT_EQ(dirCache.Count(), 0u);
    EXPECT_EQ(fileList, leftOver);
    EXPECT_EQ(ShownNames(window_), std::vector<std::string>{"shown"});
    // Shown again (a reload that brought nothing back): still alive.
    ShowDirList(false);
    EXPECT_EQ(ShownNames(window_), std::vector<std::string>{"shown"});
    EXPECT_EQ(dirCache.Lookup("/shown"), nullptr);  // read again next time

    // Reuses the path "/shown", which the cache no longer holds. Showing this list is what frees
    // the left-over one.
    Visit(ListOf({"next"}), "/shown");
    EXPECT_EQ(ShownNames(window_), std::vector<std::string>{"next"});
#ifdef VORLIX_TEST_ASAN
    // ASan poisons heap memory when it is freed, so an unpoisoned address means the left-over list
    // is still allocated.
    EXPECT_TRUE(__asan_address_is_poisoned(leftOver)) << "the left-over list was not freed";
#endif
}

TEST_F(FileListViewTest, ClearingAllLetsGoOfTheViewFirst) {
    Visit(ListOf({"a"}), "/a");
    ClearDirCache(true);
    EXPECT_EQ(fileList, nullptr);
    EXPECT_EQ(tk::AttachedRows(window_, kView), nullptr);
    EXPECT_EQ(dirCache.Count(), 0u);
    // A list left over by "Clear dir-cache" goes too.
    Visit(ListOf({"b"}), "/b");
    // The clear that keeps the shown list is followed by the full clear, which must also free that
    // left-over list and detach the view.
    ClearDirCache(false);
    ClearDirCache(true);
    EXPECT_EQ(fileList, nullptr);
    EXPECT_EQ(tk::AttachedRows(window_, kView), nullptr);
}

// Column 0 alone has a non-zero weight, so it takes whatever width the other five columns, fitted
// to their contents and right-aligned, leave free.
TEST(FileListColumns, NameColumnTakesTheRoomTheRightAlignedColumnsLeave) {
    const std::vector<tk::ListColumn> columns = DirListColumns();
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_EQ(columns[0].weight, 100);
    EXPECT_FALSE(columns[0].alignRight);
    for (size_t c = 1; c < columns.size(); ++c) {
        EXPECT_EQ(columns[c].weight, 0) << c;
        EXPECT_TRUE(columns[c].alignRight) << c;
    }
    for (const tk::ListColumn& column : columns) EXPECT_EQ(column.width, 0);  // fitted to contents
}

}  // namespace
}  // namespace vorlix
