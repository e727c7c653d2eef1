// The file list's column titles against the recording server: a click
// sorts by name, size or date, a second click the other way round, the
// order is kept as the sort mode and marked on the title; and by date is
// newest first whether the listing was read so or sorted afterwards.
#include <chrono>
#include <string>
#include <vector>

#include "MainWindowSessionFixture.h"
#include "settings/SortMode.h"
#include "ui/MenuNumbers.h"

namespace vorlix::test {
namespace {

class FileListSortTest : public MainWindowSessionFixture {
protected:
    void TearDown() override {
        MainWindowSessionFixture::TearDown();
        sortMode = 0;
    }
    // Three files whose orders by name, size and date all differ.
    void WriteFiles() {
        const struct {
            const char* name;
            size_t size;
            int year;
        } files[] = {{"a.txt", 300, 2021}, {"b.txt", 100, 2023}, {"c.txt", 200, 2020}};
        for (const auto& f : files) {
            const std::string path = temp_.Write(std::string("root/") + f.name, std::string(f.size, 'x'));
            const std::chrono::sys_days day{std::chrono::year{f.year} / 3 / 1};
            fs::last_write_time(path, fs::file_time_type::clock::from_sys(std::chrono::sys_seconds{day}));
        }
    }
    static tk::SortMark Mark(int column) { return headless::ListColumns(MainWindowId(), GID_FILELIST)[static_cast<size_t>(column)].sortMark; }
};

using Names = std::vector<std::string>;

TEST_F(FileListSortTest, ATitleClickSortsByItsColumnAndASecondTheOtherWay) {
    WriteFiles();
    Connect();
    const tk::WindowId w = MainWindowId();
    EXPECT_EQ(ShownNames(), (Names{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(Mark(0), tk::SortMark::Ascending);
    const struct {
        int column;
        Names names;
        int mode;
        tk::SortMark mark;
    } clicks[] = {
        {1, {"b.txt", "c.txt", "a.txt"}, 2, tk::SortMark::Ascending},   // size, smallest first
        {1, {"a.txt", "c.txt", "b.txt"}, 5, tk::SortMark::Descending},  // size, largest first
        {3, {"b.txt", "a.txt", "c.txt"}, 1, tk::SortMark::Descending},  // date, newest first
        {3, {"c.txt", "a.txt", "b.txt"}, 4, tk::SortMark::Ascending},   // date, oldest first
        {0, {"a.txt", "b.txt", "c.txt"}, 0, tk::SortMark::Ascending},   // name
        {0, {"c.txt", "b.txt", "a.txt"}, 3, tk::SortMark::Descending},  // name, Z to A
        {2, {"c.txt", "b.txt", "a.txt"}, 3, tk::SortMark::Descending},  // the kind column does not sort
    };
    for (const auto& c : clicks) {
        headless::ClickColumnTitle(w, GID_FILELIST, c.column);
        HandleMainWindowInput(true);
        EXPECT_EQ(ShownNames(), c.names) << "column " << c.column;
        EXPECT_EQ(sortMode, c.mode) << "column " << c.column;
        const int marked = c.mode % 3 == 0 ? 0 : c.mode % 3 == 1 ? 3 : 1;
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(Mark(column), column == marked ? c.mark : tk::SortMark::None) << c.column << "/" << column;
    }
    // A click is no operation: it stays live while one runs.
    {
        const OperationScope operation;
        headless::ClickColumnTitle(w, GID_FILELIST, 1);
        HandleMainWindowInput(true);
    }
    EXPECT_EQ(ShownNames(), (Names{"b.txt", "c.txt", "a.txt"}));
    EXPECT_EQ(BusyLines(), 0);
}

// With "by date" current, the listing as read, the menu's "by date" and the
// cached listing shown again all run newest first.
TEST_F(FileListSortTest, ByDateIsNewestFirstReadSortedOrCached) {
    WriteFiles();
    fs::create_directories(Root() + "/sub");
    const std::chrono::sys_days old{std::chrono::year{2019} / 3 / 1};
    fs::last_write_time(Root() + "/sub", fs::file_time_type::clock::from_sys(std::chrono::sys_seconds{old}));
    sortMode = SortModeOf(SORT_COLUMN_DATE, false);
    Connect();
    const Names newestFirst{"b.txt", "a.txt", "c.txt", "sub"};
    EXPECT_EQ(ShownNames(), newestFirst) << "as read";
    const tk::WindowId w = MainWindowId();
    tk::InputEvent byDate;
    byDate.cls = tk::EventClass::MenuPick;
    const tk::MenuNumber byDateNumber = *MenuNumberOf(MenuCommand::SortByDate);
    byDate.menu = byDateNumber.menu;
    byDate.item = byDateNumber.item;
    byDate.sub = byDateNumber.sub;
    headless::InjectEvent(w, byDate);
    HandleMainWindowInput(true);
    EXPECT_EQ(ShownNames(), newestFirst) << "sorted by the menu";
    headless::ClickRow(w, GID_FILELIST, RowOf("sub"));
    headless::ClickRow(w, GID_FILELIST, RowOf("sub"), true);  // into "sub"
    HandleMainWindowInput(true);
    ASSERT_TRUE(ShownNames().empty());
    tk::RawInput backspace;  // to the cached root
    backspace.key = tk::RawKey::Backspace;
    backspace.focused = GID_FILELIST;
    EXPECT_TRUE(headless::InjectRawInput(w, backspace));
    EXPECT_EQ(ShownNames(), newestFirst) << "from the cache";
}

}  // namespace
}  // namespace vorlix::test
