// The main window over the headless toolkit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "core/SessionWindowHooks.h"
#include "core/Version.h"
#include "ftp/RemoteSession.h"
#include "listing/FileListView.h"
#include "listing/ListOrder.h"
#include "platform/LogLine.h"
#include "settings/Settings.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "ui/SettingsCommands.h"
#include "ui/SiteListWindow.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/ListView.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
namespace headless = toolkit::headless;

// Each test opens the main window on the headless toolkit with default settings and a private data
// drawer, and TearDown closes it again. Globals the window reads, such as settings, fileList and
// sessionState, are set directly by the tests.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing one data
        // drawer.
        data_ = fs::temp_directory_path() / ("vorlix-ui-test-" + std::to_string(getpid()));
        fs::create_directories(data_ / "Images");
        // The program-directory assign points at data_, which is where AddLogo puts
        // Images/Vorlix.png for the window to find.
        setenv("VORLIX_ASSIGN_PROGDIR", data_.c_str(), 1);
        int argc = 0;
        ASSERT_TRUE(toolkit::InitToolkit(argc, nullptr));
        // Defaults are loaded before each test, then LocalDir is fixed to /tmp, which
        // GadgetsAsTheWindowIsBuilt expects in the Local drawer field.
        SetDefaultSettings(false);
        settings.LocalDir = "/tmp";
        // Some tests pick Quit or press the close gadget, so the flag is cleared before each test.
        quitRequested = false;
    }
    void TearDown() override {
        CloseMainWindow();
        toolkit::ShutdownToolkit();
        // ClearLog empties logList, which AppendLogRow fills even when there is no log view.
        ClearLog();
        unsetenv("VORLIX_ASSIGN_PROGDIR");
        fs::remove_all(data_);
    }
    void AddLogo() {
        // Writes a short file that begins with the PNG signature followed by 32 zero bytes;
        // LogoLeadsTheWelcomeListWhenItLoads expects it to load as the logo row.
        std::ofstream png(data_ / "Images" / "Vorlix.png", std::ios::binary);
        png << "\x89PNG\r\n\x1a\n" << std::string(32, '\0');
    }
    // Collects the text of cell 0 of every row attached to the file list, in order: the lines of
    // the welcome list, or the entry names of a listing.
    static std::vector<std::string> FileListTexts() {
        std::vector<std::string> texts;
        for (size_t i = 0; i < toolkit::AttachedRows(MainWindowId(), GID_FILELIST)->size(); ++i)
            texts.push_back(toolkit::ViewCell(MainWindowId(), GID_FILELIST, i, 0).value().text);
        return texts;
    }
    fs::path data_;
};

TEST_F(MainWindowTest, OpensWithTheWelcomeList) {
    // 2 is what OpenMainWindow returns for a window opened on screen; OpensIconifiedOnRequest gets
    // 1 when the window opens iconified.
    ASSERT_EQ(OpenMainWindow(false), 2);
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_EQ(toolkit::WindowTitle(MainWindowId()), "Vorlix");
    // Without a logo, the welcome list has three rows (version, description, hint), each read-only
    // and centred in a single column.
    EXPECT_EQ(FileListTexts(), (std::vector<std::string>{VersionLine(), "A graphical FTP client.",
                                                         "Connect to a site to see its files here."}));
    for (const auto& row : *toolkit::AttachedRows(MainWindowId(), GID_FILELIST)) {
        EXPECT_TRUE(row.readOnly);
        EXPECT_TRUE(row.cells.at(0).centred);
    }
    EXPECT_EQ(headless::ListColumns(MainWindowId(), GID_FILELIST).size(), 1u);
    EXPECT_EQ(MainWindowState(), MainState::NotConnected);
}

TEST_F(MainWindowTest, LogoLeadsTheWelcomeListWhenItLoads) {
    AddLogo();
    ASSERT_EQ(OpenMainWindow(false), 2);
    const auto& rows = *toolkit::AttachedRows(MainWindowId(), GID_FILELIST);
    // With the logo loaded, its image row comes first, so the welcome list grows from three rows
    // to four.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[0].cells.at(0).image, toolkit::kNoImage);
    EXPECT_EQ(rows[1].cells.at(0).text, VersionLine());
}

TEST_F(MainWindowTest, GadgetsAsTheWindowIsBuilt) {
    ASSERT_EQ(OpenMainWindow(false), 2);
    const toolkit::WindowId w = MainWindowId();
    EXPECT_FALSE(toolkit::GadgetDisabled(w, GID_SITE));
    // 120 characters are typed but 98 are kept: the Site field caps its length.
    headless::TypeText(w, GID_SITE, std::string(120, 'h'));
    EXPECT_EQ(toolkit::GadgetText(w, GID_SITE).size(), 98u);
    // Not connected, the remote Drawer field and its drop-down are disabled, while Site and Local
    // drawer stay usable.
    EXPECT_TRUE(toolkit::GadgetDisabled(w, GID_DRAWER));
    EXPECT_TRUE(toolkit::GadgetDisabled(w, GID_DIRCHOOSER));
    EXPECT_EQ(toolkit::GadgetText(w, GID_LOCALDRAWER), "/tmp");
    EXPECT_TRUE(headless::HasGadget(w, GID_LOG));
    toolkit::Geometry g;
    ASSERT_TRUE(toolkit::WindowGeometry(w, g));
    // No size in the settings at first: the window takes its natural size.
    EXPECT_EQ(g, (toolkit::Geometry{50, 50, 640, 480}));
}

TEST_F(MainWindowTest, LocalDrawerShowsTheResolvedAssign) {
    // The assign RAM: resolves through VORLIX_ASSIGN_RAM. It is unset after the open, so the field
    // shows the path that was resolved when the window was built.
    setenv("VORLIX_ASSIGN_RAM", "/var/tmp", 1);
    settings.LocalDir = "RAM:";
    ASSERT_EQ(OpenMainWindow(false), 2);
    unsetenv("VORLIX_ASSIGN_RAM");
    EXPECT_EQ(toolkit::GadgetText(MainWindowId(), GID_LOCALDRAWER), "/var/tmp");
}

TEST_F(MainWindowTest, NoLogViewWithTheLogOff) {
    settings.Log = false;
    ASSERT_EQ(OpenMainWindow(false), 2);
    EXPECT_FALSE(headless::HasGadget(MainWindowId(), GID_LOG));
    AppendLogRow("230 still kept in the list");
    // AppendLogRow still adds to logList when the log view is left out.
    EXPECT_EQ(logList.size(), 1u);
}

TEST_F(MainWindowTest, CloseGadgetAndQuitAskToEnd) {
    ASSERT_EQ(OpenMainWindow(false), 2);
    // With no pending input, nothing asks to end; the close gadget then makes the call return
    // true.
    EXPECT_FALSE(HandleMainWindowInput(true));
    headless::PressCloseGadget(MainWindowId());
    EXPECT_TRUE(HandleMainWindowInput(true));

    // Picks go to the menu dispatch, which ends the program only for "Quit".
    quitRequested = false;
    toolkit::InputEvent pick;
    pick.cls = toolkit::EventClass::MenuPick;
    pick.menu = 0;
    pick.item = 0;
    headless::InjectEvent(MainWindowId(), pick);
    // "Connect..." opens the site list, which the user closes.
    bool siteListShown = false;
    headless::SetUserStandIn([&siteListShown] {
        siteListShown = SiteListWindowId() != toolkit::kNoWindow;
        headless::PressCloseGadget(SiteListWindowId());
    });
    // Closing the site list without a choice does not end the program.
    EXPECT_FALSE(HandleMainWindowInput(true));
    headless::SetUserStandIn({});
    EXPECT_TRUE(siteListShown);
    // Item 12 of the same menu is "Quit", which makes the call return true.
    pick.item = 12;
    headless::InjectEvent(MainWindowId(), pick);
    EXPECT_TRUE(HandleMainWindowInput(true));
}

TEST_F(MainWindowTest, IconifyOnlyWhereAllowed) {
    ASSERT_EQ(OpenMainWindow(false), 2);
    toolkit::InputEvent iconify;
    iconify.cls = toolkit::EventClass::Iconify;
    headless::InjectEvent(MainWindowId(), iconify);
    // Passed false, the call does not let the iconify event close the window; passed true, it
    // does.
    HandleMainWindowInput(false);
    EXPECT_TRUE(MainWindowOpen());
    headless::InjectEvent(MainWindowId(), iconify);
    HandleMainWindowInput(true);
    EXPECT_FALSE(MainWindowOpen());
    WindowGeometry g;
    // While the window is iconified there is no geometry to read; after uniconify it can be read
    // again.
    EXPECT_FALSE(MainWindowGeometry(g));
    toolkit::InputEvent uniconify;
    uniconify.cls = toolkit::EventClass::Uniconify;
    headless::InjectEvent(MainWindowId(), uniconify);
    HandleMainWindowInput(true);
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_TRUE(MainWindowGeometry(g));
}

TEST_F(MainWindowTest, OpensIconifiedOnRequest) {
    // Asked to open iconified, the window exists with its title but is not open, and the call
    // returns 1 instead of 2.
    EXPECT_EQ(OpenMainWindow(true), 1);
    EXPECT_FALSE(MainWindowOpen());
    EXPECT_NE(MainWindowId(), toolkit::kNoWindow);
    EXPECT_EQ(toolkit::WindowTitle(MainWindowId()), "Vorlix");
}

TEST_F(MainWindowTest, GeometryOfTheLastCloseIsUsedAgain) {
    ASSERT_EQ(OpenMainWindow(false), 2);
    WindowGeometry closed;
    ASSERT_TRUE(MainWindowGeometry(closed));
    CloseMainWindow();
    EXPECT_EQ(MainWindowId(), toolkit::kNoWindow);
    EXPECT_FALSE(MainWindowOpen());
    // The width in the settings is changed after the close, yet the reopened window takes the
    // width it had when closed.
    settings.Width = static_cast<int16_t>(closed.width + 200);  // the geometry this run had wins
    ASSERT_EQ(OpenMainWindow(false), 2);
    WindowGeometry g;
    ASSERT_TRUE(MainWindowGeometry(g));
    EXPECT_EQ(g.width, closed.width);
}

TEST_F(MainWindowTest, BusyPointerFollowsOnAndOff) {
    BusyPointerOn();  // no window: nothing to do
    ASSERT_EQ(OpenMainWindow(false), 2);
    BusyPointerOn();
    EXPECT_TRUE(headless::BusyPointer(MainWindowId()));
    BusyPointerOff();
    EXPECT_FALSE(headless::BusyPointer(MainWindowId()));
}

TEST_F(MainWindowTest, StatesEnableTheDrawerFields) {
    ASSERT_EQ(OpenMainWindow(false), 2);
    // Connected enables the Drawer field and the drop-down.
    SetMainWindowState(MainState::Connected);
    EXPECT_FALSE(toolkit::GadgetDisabled(MainWindowId(), GID_DRAWER));
    EXPECT_FALSE(toolkit::GadgetDisabled(MainWindowId(), GID_DIRCHOOSER));
    // Three empty rows in six columns stand in for a listing, so the switch back to NotConnected
    // has to replace them with the welcome list.
    toolkit::RowList listing(3);
    toolkit::AttachList(MainWindowId(), GID_FILELIST, &listing, std::vector<toolkit::ListColumn>(6));
    SetMainWindowState(MainState::NotConnected);
    EXPECT_TRUE(toolkit::GadgetDisabled(MainWindowId(), GID_DRAWER));
    EXPECT_EQ(FileListTexts().front(), VersionLine());  // the welcome list again
    EXPECT_EQ(MainWindowState(), MainState::NotConnected);
}

// Reads the labels of the cached-directory drop-down from the backend; the result is empty when
// the window has no such gadget.
std::vector<std::string> DropDownLabels() {
    const toolkit::GadgetState* chooser =
        toolkit::CurrentBackend().Windows().FindGadget(MainWindowId(), GID_DIRCHOOSER);
    return chooser ? chooser->Spec().choices : std::vector<std::string>{};
}

// Builds a one-entry list holding a directory called name, for storing in the cache under some
// path.
std::unique_ptr<DirList> ListOf(const char* name) {
    auto list = std::make_unique<DirList>();
    EXPECT_TRUE(AddEntry(*list, name, "Jan  1  2000", "u", "g", MODE_DIRECTORY, 1, {}));
    return list;
}

TEST_F(MainWindowTest, DropDownFollowsTheCacheAndTheFileListShowsItsList) {
    settings.CacheSize = 5;
    // Stores made before the window opens are shown once it opens.
    dirCache.Store(ListOf("kept"), "/kept");  // before the window: shown once it opens
    ASSERT_EQ(OpenMainWindow(false), 2);
    SetMainWindowState(MainState::Connected);
    EXPECT_EQ(DropDownLabels(), std::vector<std::string>{"/kept"});
    dirCache.Store(ListOf("pub"), "/pub");
    dirCache.Store(ListOf("incoming"), "/pub/incoming");
    // Each store puts its path first, so the newest stored directory leads the drop-down.
    EXPECT_EQ(DropDownLabels(), (std::vector<std::string>{"/pub/incoming", "/pub", "/kept"}));

    fileList = dirCache.Lookup("/pub");
    // Showing a cached list moves its path to the front, so /pub goes from second to first.
    ShowDirList(true);
    EXPECT_EQ(DropDownLabels(), (std::vector<std::string>{"/pub", "/pub/incoming", "/kept"}));
    EXPECT_EQ(FileListTexts(), std::vector<std::string>{"pub"});
    // A listing is shown in six columns, against the welcome list's one.
    EXPECT_EQ(headless::ListColumns(MainWindowId(), GID_FILELIST).size(), 6u);

    // Opened again (a new screen), the window shows the same list and labels.
    CloseMainWindow();
    ASSERT_EQ(OpenMainWindow(false), 2);
    EXPECT_EQ(FileListTexts(), std::vector<std::string>{"pub"});
    EXPECT_EQ(DropDownLabels(), (std::vector<std::string>{"/pub", "/pub/incoming", "/kept"}));

    // Clearing with false drops the labels but keeps the shown list; clearing with true also
    // resets fileList to nullptr.
    ClearDirCache(false);
    EXPECT_TRUE(DropDownLabels().empty());
    EXPECT_EQ(FileListTexts(), std::vector<std::string>{"pub"});  // still shown
    ClearDirCache(true);
    EXPECT_EQ(fileList, nullptr);
    SetMainWindowState(MainState::NotConnected);
}


// A listing of `count` files named f0, f1, ... of `size` bytes each, shown.
std::unique_ptr<DirList> ShownListing(size_t count, int64_t size) {
    auto list = std::make_unique<DirList>();
    for (size_t i = 0; i < count; ++i)
        list->Append(MakeDirEntry("f" + std::to_string(i), "Jan  1  2000", "u", "g", MODE_FILE, size));
    // fileList points into the returned list, so the caller must keep that list alive and reset
    // fileList to nullptr before it is destroyed.
    fileList = list.get();
    ShowDirList(true);
    return list;
}

TEST_F(MainWindowTest, StatesEnableTheDirectoryGadgetsExceptInAminetMode) {
    struct Case {
        MainState state;
        bool aminet;
        bool disabled;
    };
    const Case cases[] = {{MainState::NotConnected, false, true}, {MainState::Connected, false, false},
                          {MainState::RowsTagged, false, false},  {MainState::NotConnected, true, true},
                          {MainState::Connected, true, true},     {MainState::RowsTagged, true, true}};
    ASSERT_EQ(OpenMainWindow(false), 2);
    for (const Case& c : cases) {
        // With aminetMode set, Drawer and the drop-down are disabled in every state; without it,
        // only NotConnected disables them. Site and Local drawer stay enabled throughout.
        sessionState.aminetMode = c.aminet;
        SetMainWindowState(MainState::Unset);  // so that every case does its full work
        SetMainWindowState(c.state);
        const std::string name = "state " + std::to_string(static_cast<int>(c.state)) + (c.aminet ? " aminet" : "");
        EXPECT_EQ(MainWindowState(), c.state) << name;
        EXPECT_EQ(toolkit::GadgetDisabled(MainWindowId(), GID_DRAWER), c.disabled) << name;
        EXPECT_EQ(toolkit::GadgetDisabled(MainWindowId(), GID_DIRCHOOSER), c.disabled) << name;
        EXPECT_FALSE(toolkit::GadgetDisabled(MainWindowId(), GID_SITE)) << name;
        EXPECT_FALSE(toolkit::GadgetDisabled(MainWindowId(), GID_LOCALDRAWER)) << name;
    }
    // Resetting sessionState keeps later tests from inheriting aminetMode.
    sessionState = SessionState{};
}

TEST_F(MainWindowTest, LastClickedRowResetsOnlyForStatesNoneAndConnected) {
    ASSERT_EQ(OpenMainWindow(false), 2);
    const auto list = ShownListing(3, 10);
    SetMainWindowState(MainState::Connected);
    lastClickedRow = 2;
    // RowsTagged keeps the last clicked row, even when set twice in a row; Connected and
    // NotConnected reset it to -1.
    SetMainWindowState(MainState::RowsTagged);
    EXPECT_EQ(lastClickedRow, 2);
    SetMainWindowState(MainState::RowsTagged);
    EXPECT_EQ(lastClickedRow, 2);
    SetMainWindowState(MainState::Connected);
    EXPECT_EQ(lastClickedRow, -1);
    lastClickedRow = 1;
    SetMainWindowState(MainState::NotConnected);
    EXPECT_EQ(lastClickedRow, -1);
    // fileList still points into list, so it is cleared before list is destroyed at the end of
    // scope.
    fileList = nullptr;
}

TEST_F(MainWindowTest, TitleCountsTaggedEntriesAndTheirBytes) {
    struct Case {
        int64_t size;
        size_t tagged;
        const char* shown;
    };
    // Worked totals: 1000000 is above 999999, so it is shown as 1000000/1048576 = 0 MB. Two files
    // of 3000000000 make 6000000000/1048576 = 5722 MB. Two files of INT64_MAX/2+1 would pass
    // INT64_MAX, and INT64_MAX/1048576 is 8796093022207.
    const Case cases[] = {
        {1000000, 1, "Vorlix - 1 files selected (0 MB) "},  // above 999999: whole MB
        {999999, 1, "Vorlix - 1 files selected (976 kB) "},
        {-1, 2, "Vorlix - 2 files selected (0 kB) "},        // unknown sizes add nothing
        {3000000000, 2, "Vorlix - 2 files selected (5722 MB) "},  // past 32 bits
        // Announced sizes whose sum passes INT64_MAX: the total stops there.
        {std::numeric_limits<int64_t>::max() / 2 + 1, 2, "Vorlix - 2 files selected (8796093022207 MB) "},
    };
    ASSERT_EQ(OpenMainWindow(false), 2);
    for (const Case& c : cases) {
        const auto list = ShownListing(3, c.size);
        // The first c.tagged of the three rows are tagged; the extra message row is tagged too,
        // but it must not be counted.
        for (size_t i = 0; i < c.tagged; ++i) list->rows[i].tagged = true;
        // A message row without an entry is no file.
        toolkit::ListRow message;
        message.tagged = true;
        list->rows.push_back(message);
        UpdateMainTitle();
        const std::string title = toolkit::WindowTitle(MainWindowId());
        EXPECT_TRUE(title.starts_with(c.shown)) << title;
        EXPECT_TRUE(title.ends_with(" free on disk")) << title;
        fileList = nullptr;
        // The list is detached in each round because list is destroyed when the iteration ends
        // while the view still holds its rows.
        toolkit::DetachList(MainWindowId(), GID_FILELIST);
    }
    // An empty directory counts nothing tagged; without a listing the
    // title keeps its text.
    const auto tagged = ShownListing(2, 200000000);
    tagged->rows[0].tagged = true;
    UpdateMainTitle();
    // One of two 200000000-byte files is tagged: 200000000/1048576 = 190 MB.
    ASSERT_TRUE(toolkit::WindowTitle(MainWindowId()).starts_with("Vorlix - 1 files selected (190 MB) "));
    DirList empty;
    fileList = &empty;
    UpdateMainTitle();
    EXPECT_TRUE(toolkit::WindowTitle(MainWindowId()).starts_with("Vorlix - 0 files selected (0 kB) "))
        << toolkit::WindowTitle(MainWindowId());
    const std::string before = toolkit::WindowTitle(MainWindowId());
    fileList = nullptr;
    UpdateMainTitle();
    // With fileList null, UpdateMainTitle leaves the title as it was.
    EXPECT_EQ(toolkit::WindowTitle(MainWindowId()), before);
    toolkit::DetachList(MainWindowId(), GID_FILELIST);
}

TEST_F(MainWindowTest, ToolbarIsLeftOutOnlyWhenBothToolbarSettingsAreOff) {
    const struct {
        bool images, text, present;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        settings.ToolBar = c.images;
        settings.ToolBarText = c.text;
        ASSERT_EQ(OpenMainWindow(false), 2);
        EXPECT_EQ(headless::HasGadget(MainWindowId(), GID_TOOLBAR), c.present) << c.images << c.text;
        CloseMainWindow();
    }
}

TEST_F(MainWindowTest, KeysMoveTheCurrentRowAndTheWheelScrollsUnderThePointer) {
    ASSERT_EQ(OpenMainWindow(false), 2);
    // 200 files and 100 log lines give both lists more rows than they can show at once.
    const auto list = ShownListing(200, 1);
    for (int i = 0; i < 100; ++i) AppendLogRow("line " + std::to_string(i));
    const toolkit::WindowId w = MainWindowId();
    // page is the number of file rows visible; lastTop is the top row that brings row 199 into
    // view at the bottom.
    const int page = headless::VisibleListRows(w, GID_FILELIST);
    const int lastTop = 200 - page;
    auto key = [&](toolkit::RawKey k, bool inField = false) {
        toolkit::RawInput input;
        input.key = k;
        input.inTextField = inField;
        return headless::InjectRawInput(w, input);
    };
    auto wheel = [&](int notches, toolkit::GadgetId over) {
        toolkit::RawInput input;
        input.wheelNotches = notches;
        input.underPointer = over;
        return headless::InjectRawInput(w, input);
    };
    // The current row moves; the list scrolls only to keep it in view. A
    // page keeps one row of the last page in view.
    struct Step {
        const char* name;
        std::function<bool()> act;
        int current;
        int fileTop;
    };
    // Traced: cursor down moves 0 to 1; page down moves to row page with top 1; page up returns to
    // 0; End goes to 199 with top lastTop. A wheel notch over the list scrolls it three rows (0 to
    // 3); two notches over the Site field scroll it six more (3 to 9); both leave the current row
    // at 0.
    const Step steps[] = {
        {"cursor down", [&] { return key(toolkit::RawKey::CursorDown); }, 1, 0},
        {"page down", [&] { return key(toolkit::RawKey::PageDown); }, page, 1},
        {"cursor up", [&] { return key(toolkit::RawKey::CursorUp); }, page - 1, 1},
        {"page up", [&] { return key(toolkit::RawKey::PageUp); }, 0, 0},
        {"end", [&] { return key(toolkit::RawKey::End); }, 199, lastTop},
        {"home", [&] { return key(toolkit::RawKey::Home); }, 0, 0},
        {"wheel down over the list", [&] { return wheel(1, GID_FILELIST); }, 0, 3},
        {"two notches over the site field", [&] { return wheel(2, GID_SITE); }, 0, 9},
        {"wheel up over the list", [&] { return wheel(-1, GID_FILELIST); }, 0, 6},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(s.act()) << s.name;
        EXPECT_EQ(toolkit::CurrentRow(w, GID_FILELIST), s.current) << s.name;
        EXPECT_EQ(headless::ListTopRow(w, GID_FILELIST), s.fileTop) << s.name;
    }
    // The log shows its end; one notch up moves it one line, the file list stays.
    const int logTop = headless::ListTopRow(w, GID_LOG);
    EXPECT_GT(logTop, 0);
    // The log scrolls one line per notch, not three: -1 moves its top up by one, and -3 moves it
    // by three more.
    EXPECT_TRUE(wheel(-1, GID_LOG));
    EXPECT_EQ(headless::ListTopRow(w, GID_LOG), logTop - 1);
    EXPECT_TRUE(wheel(-3, GID_LOG));
    EXPECT_EQ(headless::ListTopRow(w, GID_LOG), logTop - 4);
    EXPECT_EQ(headless::ListTopRow(w, GID_FILELIST), 6);

    // Home and End in a text field move its cursor; no wheel data, nothing.
    EXPECT_FALSE(key(toolkit::RawKey::End, true));
    EXPECT_EQ(toolkit::CurrentRow(w, GID_FILELIST), 0);
    EXPECT_TRUE(key(toolkit::RawKey::CursorDown, true));
    EXPECT_EQ(toolkit::CurrentRow(w, GID_FILELIST), 1);
    // A wheel event with 0 notches is not taken.
    EXPECT_FALSE(wheel(0, GID_FILELIST));
    // No row tagged by any of it.
    for (const toolkit::ListRow& row : list->rows) EXPECT_FALSE(row.tagged);
    fileList = nullptr;
}

// The splitter between the file list and the log: where the user leaves it
// is where a rebuilt window puts it, and what the settings keep. Without
// the log there is no splitter.
TEST_F(MainWindowTest, TheSplitterAboveTheLogIsKept) {
    ASSERT_EQ(OpenMainWindow(false), 2);
    const toolkit::WindowId w = MainWindowId();
    const std::vector<int> opened = toolkit::SplitSizes(w, GID_SPLIT);
    // There are two sizes: the file list pane and the log pane.
    ASSERT_EQ(opened.size(), 2u);
    // The first size 0 is not kept as given: it becomes whatever is left, the old total minus 150.
    toolkit::SetSplitSizes(w, GID_SPLIT, {0, 150});
    EXPECT_EQ(toolkit::SplitSizes(w, GID_SPLIT)[1], 150);
    EXPECT_EQ(toolkit::SplitSizes(w, GID_SPLIT)[0], opened[0] + opened[1] - 150);
    CloseMainWindow();
    ASSERT_EQ(OpenMainWindow(false), 2);
    EXPECT_EQ(toolkit::SplitSizes(MainWindowId(), GID_SPLIT)[1], 150);
    // CopyLiveStateIntoSettings writes the live log pane height into settings.LogPaneHeight.
    CopyLiveStateIntoSettings();
    EXPECT_EQ(settings.LogPaneHeight, 150);
    CloseMainWindow();

    settings.Log = false;
    ASSERT_EQ(OpenMainWindow(false), 2);
    // With the log off the splitter reports no sizes, while the file list is still built.
    EXPECT_TRUE(toolkit::SplitSizes(MainWindowId(), GID_SPLIT).empty());
    EXPECT_TRUE(headless::HasGadget(MainWindowId(), GID_FILELIST));
}

TEST_F(MainWindowTest, HelpKeyShowsTheWindowsHelp) {
    // The vector is static so the captureless hook lambda can reach it.
    static std::vector<std::string> shown;
    shown.clear();
    SetSessionWindowHooks({.showHelp = [](const char* node) { shown.emplace_back(node); }});
    ASSERT_EQ(OpenMainWindow(false), 2);
    toolkit::RawInput help;
    help.key = toolkit::RawKey::Help;
    EXPECT_TRUE(headless::InjectRawInput(MainWindowId(), help));
    // The main window's help node is "MAINWINDOW".
    EXPECT_EQ(shown, std::vector<std::string>{"MAINWINDOW"});
    // Clearing the hooks keeps later tests from calling into this test's hook.
    SetSessionWindowHooks({});
}

TEST_F(MainWindowTest, ShownNamesGoIntoTheSessionAndTheFields) {
    ASSERT_EQ(OpenMainWindow(false), 2);
    const toolkit::WindowId w = MainWindowId();
    // ShowHost keeps 49 of the 60 characters, both in the session and in the Site field.
    ShowHost(std::string(60, 'h'));
    EXPECT_EQ(SessionRemote().siteName, std::string(49, 'h'));
    EXPECT_EQ(toolkit::GadgetText(w, GID_SITE), std::string(49, 'h'));
    ShowRemoteDir("/pub/aminet");
    EXPECT_EQ(SessionRemote().remoteDir, "/pub/aminet");
    EXPECT_EQ(toolkit::GadgetText(w, GID_DRAWER), "/pub/aminet");
    ShowLocalDir("/var/tmp");
    EXPECT_EQ(sessionState.localDir, "/var/tmp");
    EXPECT_EQ(toolkit::GadgetText(w, GID_LOCALDRAWER), "/var/tmp");

    // The Local drawer button opens its requester; the pick becomes the drawer.
    headless::QueueFileRequestAnswer("/srv", {});
    headless::ClickGadget(w, GID_LOCALDRAWER);
    HandleMainWindowInput(true);
    EXPECT_EQ(sessionState.localDir, "/srv");
    EXPECT_EQ(toolkit::GadgetText(w, GID_LOCALDRAWER), "/srv");
    // The session and state are reset so later tests start from defaults.
    SessionRemote() = RemoteSession{};
    sessionState = SessionState{};
}

}  // namespace
}  // namespace vorlix
