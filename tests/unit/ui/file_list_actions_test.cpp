// The file-list actions against scripted servers: tagging, the transfer
// mode, the directory cache, parent and reload with their failures, making
// a directory, sorting and the two display filters.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "aminet/AminetList.h"
#include "core/RemoteListing.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "listing/DirEntry.h"
#include "listing/ListOrder.h"
#include "settings/SortMode.h"
#include "ui/FileListActions.h"
#include "ui/MenuNumbers.h"
#include "ui/MenuTemplate.h"
#include "ui/ToolkitMenu.h"
#include "ui/toolkit/Menus.h"
#include "ui/toolkit/Window.h"

namespace vorlix::test {
namespace {

namespace tk = toolkit;
namespace headless = toolkit::headless;

// One row of a scripted listing. The defaults make a visible, untagged plain file dated 2020.
struct Row {
    std::string name;
    bool tagged = false;
    bool hidden = false;
    const char* date = "Jan  1  2020";
    uint32_t adtFlags = 0;  // an Aminet index entry when set
    uint32_t adtTime = 0;
};

// The two differ only in ADT_NEW, which decides what the entire-recent filter keeps.
constexpr uint32_t kOldAminet = ADT_INDEX_ENTRY;
constexpr uint32_t kNewAminet = ADT_INDEX_ENTRY | ADT_NEW;

// Each row becomes a 10-byte file entry. Aminet rows carry no date but "util/misc" in the next
// field. The optional message row goes last, where the tests look for it.
std::unique_ptr<DirList> MakeList(const std::vector<Row>& rows, bool messageRow = false) {
    auto list = std::make_unique<DirList>();
    for (const Row& row : rows) {
        const bool aminet = row.adtFlags != 0;
        // Keep stores the entry in the list and returns it. The row is pushed separately, so its
        // hidden flag and tag can be set.
        DirEntry& entry = list->Keep(MakeDirEntry(row.name, aminet ? std::nullopt : OptionalText(row.date),
                                                  aminet ? OptionalText("util/misc") : std::nullopt, std::nullopt,
                                                  MODE_FILE, 10));
        entry.adtFlags = row.adtFlags;
        entry.adtTime = row.adtTime;
        list->rows.push_back(EntryRow(&entry, row.hidden, false));
        list->rows.back().tagged = row.tagged;
    }
    if (messageRow) list->rows.push_back(NewMessageRow());
    return list;
}

class FileListActionsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Set after the base SetUp so its settings reset does not undo it.
        settings.CacheSize = 5;
    }
    void TearDown() override {
        // Both are globals some tests set. They are cleared before the base teardown so a later
        // test starts from mode 0.
        transferMode = 0;
        sortMode = 0;
        SessionTest::TearDown();
    }

    // A connected session in /pub showing `rows`, cached under /pub, in the
    // state its tags give.
    void ShowRows(const std::vector<Row>& rows, bool messageRow = false) {
        // Marks the session connected without a login. The scripted server then answers whatever
        // the action under test sends.
        ftpConnection.connected = true;
        ftpConnection.timedOut = 0;
        ftpConnection.passive = true;
        SessionRemote().remoteDir = "/pub";
        // Fills the drawer field with /pub, the value a failed directory change must restore.
        ShowSessionNames();
        ShowList(MakeList(rows, messageRow), "/pub");
        // Derives the state from the tags: RowsTagged when any row is tagged, otherwise Connected.
        RefreshMainWindowState();
    }
    // Caches `list` under `path` and shows it.
    static void ShowList(std::unique_ptr<DirList> list, const std::string& path) {
        // Detaches the old rows from the view before fileList points at a list it does not yet
        // show.
        DetachDirList();
        fileList = list.get();
        // The cache takes ownership; fileList keeps a raw pointer that stays valid while the list
        // is cached.
        dirCache.Store(std::move(list), path);
        ShowDirList(false);
    }
    // Caches `list` under `path` without showing it.
    static void CacheList(std::unique_ptr<DirList> list, const std::string& path) {
        dirCache.Store(std::move(list), path);
    }

    // Names of the rows with an entry that pass `keep`, in list order.
    template <typename Keep>
    static std::vector<std::string> NamesOfRows(Keep keep) {
        std::vector<std::string> names;
        for (size_t i = 0; i < fileList->rows.size(); ++i)
            if (const DirEntry* entry = fileList->Entry(i); entry && keep(fileList->rows[i]))
                names.push_back(entry->name);
        return names;
    }
    static std::vector<std::string> EntryNames() {
        return NamesOfRows([](const tk::ListRow&) { return true; });
    }
    static std::vector<std::string> TaggedNames() {
        return NamesOfRows([](const tk::ListRow& row) { return row.tagged; });
    }
    static std::vector<std::string> HiddenNames() {
        return NamesOfRows([](const tk::ListRow& row) { return row.hidden; });
    }
    // Checks only the last row, where MakeList and the filters put the message row.
    static bool HasMessageRow() { return !fileList->rows.empty() && IsMessageRow(fileList->rows.back()); }
    // Compares addresses, so a view holding a copy of the rows fails.
    static bool ViewShowsFileList() {
        return fileList != nullptr && tk::AttachedRows(MainWindowId(), GID_FILELIST) == &fileList->rows;
    }
    static std::vector<std::string> Bodies() {
        std::vector<std::string> bodies;
        for (const auto& shown : headless::TakeShownRequesters()) bodies.push_back(shown.body);
        return bodies;
    }
    // The check-mark tests need the real menu strip on the window.
    static void InstallMenus() { tk::SetMenuStrip(MainWindowId(), ToolkitMenuEntries(std::span(menuTemplate))); }
    static std::string DrawerField() { return tk::GadgetText(MainWindowId(), GID_DRAWER); }
};

// ".hidden" is filtered out, so TagAll leaves it untagged along with the read-only message row.
TEST_F(FileListActionsTest, TagAllTagsWhatTheViewCanTagAndUntagAllClearsIt) {
    ShowRows({{.name = "a"}, {.name = ".hidden", .hidden = true}, {.name = "b"}}, true);

    TagAllRows();
    EXPECT_EQ(TaggedNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(fileList->rows.back().tagged) << "the read-only message row";
    EXPECT_EQ(MainWindowState(), MainState::RowsTagged);
    EXPECT_TRUE(ViewShowsFileList());

    UntagAllRows();
    EXPECT_TRUE(TaggedNames().empty());
    EXPECT_EQ(MainWindowState(), MainState::Connected);
}

// "#?.lha" matches FOO.LHA and foo.lha but not the hidden .old.lha. Earlier tags stay whether or
// not anything matches.
TEST_F(FileListActionsTest, SelectByPatternTagsVisibleMatchesAndKeepsEarlierTags) {
    struct Case {
        const char* label;
        std::optional<std::string> typed;  // none: "Cancel"
        std::vector<std::string> tagged;
        MainState state;
    };
    // The state starts at Connected although "bar.txt" is tagged, so a state
    // left alone can be told from one set again.
    const std::vector<Case> cases = {
        {"letter case ignored", "#?.lha", {"FOO.LHA", "foo.lha", "bar.txt"}, MainState::RowsTagged},
        {"nothing matches", "#?.zip", {"bar.txt"}, MainState::RowsTagged},
        {"does not compile", "(a|b", {"bar.txt"}, MainState::Connected},
        {"cancelled", std::nullopt, {"bar.txt"}, MainState::Connected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ShowRows({{.name = "FOO.LHA"},
                  {.name = "foo.lha"},
                  {.name = "bar.txt", .tagged = true},
                  {.name = ".old.lha", .hidden = true}},
                 true);
        SetMainWindowState(MainState::Connected);
        // Answer 1 confirms the typed text; answer 0 is the cancel button.
        if (c.typed) {
            headless::QueueRequesterAnswer(1, *c.typed);
        } else {
            headless::QueueRequesterAnswer(0);
        }

        SelectByPattern();
        EXPECT_EQ(TaggedNames(), c.tagged);
        EXPECT_FALSE(fileList->rows.back().tagged) << "the message row";
        // A pattern that fails to compile, or a cancel, leaves the state alone.
        EXPECT_EQ(MainWindowState(), c.state);
        EXPECT_TRUE(ViewShowsFileList());
        const auto shown = headless::TakeShownRequesters();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Vorlix request");
        EXPECT_EQ(shown[0].body, "Enter AmigaDOS pattern (* or #? for any text):");
        EXPECT_EQ(shown[0].maxChars, 49);
        EXPECT_EQ(shown[0].initial, "");
    }
}

// In the checks, mode 0 marks Binary and mode 1 marks Ascii.
TEST_F(FileListActionsTest, TransferModeChangesOnlyWhenAnotherModeIsPicked) {
    InstallMenus();
    struct Case {
        int current;
        int picked;
        bool binaryChecked;
        bool asciiChecked;
    };
    // The marks start cleared, so a pick that changes nothing leaves them so.
    for (const Case& c : std::vector<Case>{{0, 0, false, false}, {1, 1, false, false}, {0, 1, false, true},
                                           {1, 0, true, false}}) {
        SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.picked));
        transferMode = c.current;
        tk::SetMenuChecked(MainWindowId(), *MenuNumberOf(MenuCommand::Binary), false);
        tk::SetMenuChecked(MainWindowId(), *MenuNumberOf(MenuCommand::Ascii), false);

        // Picking the current mode changes nothing, so both marks stay cleared. Picking the other
        // one sets its mark and clears the old one.
        PickTransferMode(c.picked);
        EXPECT_EQ(transferMode, c.picked);
        EXPECT_EQ(tk::MenuChecked(MainWindowId(), *MenuNumberOf(MenuCommand::Binary)), c.binaryChecked);
        EXPECT_EQ(tk::MenuChecked(MainWindowId(), *MenuNumberOf(MenuCommand::Ascii)), c.asciiChecked);
    }
}

TEST_F(FileListActionsTest, ClearDirCacheEmptiesTheDropDownAndKeepsTheShownList) {
    CacheList(MakeList({{.name = "elsewhere"}}), "/other");
    ShowRows({{.name = "kept", .tagged = true}});
    // /other plus the /pub that ShowRows cached.
    ASSERT_EQ(dirCache.Count(), 2u);

    ClearDirCacheKeepShown();
    EXPECT_EQ(dirCache.Count(), 0u);
    EXPECT_TRUE(dirCache.Labels().empty());
    // The shown list survives the clear even though the cache no longer owns it.
    EXPECT_TRUE(ViewShowsFileList());
    EXPECT_EQ(TaggedNames(), std::vector<std::string>{"kept"});

    // The uncached list goes once another is shown.
    ShowList(MakeList({{.name = "next"}}), "/next");
    EXPECT_EQ(EntryNames(), std::vector<std::string>{"next"});
}

// The replies answer NOOP, CDUP and PWD. Only the uncached case adds a LIST exchange over a data
// server. In the cached case the stored "old" row comes back untagged.
TEST_F(FileListActionsTest, ParentReadsTheParentOrTakesItFromTheCacheUntagged) {
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached" : "read");
        std::vector<ScriptStep> script = Answers({"200 NOOP ok", "250 Up", "257 \"/\""});
        std::optional<DataServer> data;
        if (!cached) Append(script, ListScript(data.emplace(kListing).Port()));
        Serve(script);
        ClearDirCache(true);
        if (cached) CacheList(MakeList({{.name = "old", .tagged = true}}), "/");
        ShowRows({{.name = "here", .tagged = true}});

        EXPECT_TRUE(DoParent());
        EXPECT_EQ(SessionRemote().remoteDir, "/");
        EXPECT_EQ(DrawerField(), "/");
        const std::vector<std::string> names =
            cached ? std::vector<std::string>{"old"} : std::vector<std::string>{"incoming", "readme.txt"};
        EXPECT_EQ(EntryNames(), names);
        EXPECT_TRUE(TaggedNames().empty());
        // Newest first: the parent just entered, then /pub.
        EXPECT_EQ(dirCache.Labels(), (std::vector<std::string>{"/", "/pub"}));
        EXPECT_TRUE(ViewShowsFileList());
        EXPECT_EQ(MainWindowState(), MainState::Connected);
        EXPECT_FALSE(headless::BusyPointer(MainWindowId()));
        // The exact bytes sent. The cached case ends at PWD, with no listing read.
        EXPECT_EQ(ClientSent(), "NOOP\r\nCDUP\r\nPWD\r\n" + (cached ? std::string() : kListDialogue));
    }
}

// A listing cached under one sort mode comes back in the one picked since;
// a list in an order of its own (no order recorded) keeps it.
TEST_F(FileListActionsTest, ACachedListComesBackInTheSortModePickedSince) {
    struct Case {
        const char* label;
        bool recorded;
        std::vector<std::string> names;
    };
    // In date order b-new (2021) comes before a-old (2019). Without a recorded order, the list
    // keeps a-old first.
    for (const Case& c : {Case{"sorted by name", true, {"b-new", "a-old"}}, Case{"own order", false, {"a-old", "b-new"}}}) {
        SCOPED_TRACE(c.label);
        Serve(Answers({"200 NOOP ok", "250 Up", "257 \"/\""}));
        ClearDirCache(true);
        sortMode = 0;
        auto parent = MakeList({{.name = "a-old", .date = "Jan  1  2019"}, {.name = "b-new", .date = "Jan  1  2021"}});
        // Records the current sort mode on the list, which lets DoParent tell it was sorted.
        if (c.recorded) parent->order = ListingOrder();
        CacheList(std::move(parent), "/");
        ShowRows({{.name = "here"}});
        // Picked while /pub is shown. The cached parent must be resorted when it comes back.
        SortFileList(SortModeOf(SORT_COLUMN_DATE, false));

        EXPECT_TRUE(DoParent());
        EXPECT_EQ(EntryNames(), c.names);
        EXPECT_TRUE(ViewShowsFileList());
        EXPECT_EQ(ClientSent(), "NOOP\r\nCDUP\r\nPWD\r\n") << "shown from the cache, not read again";
    }
}

// The 421 reply to NOOP drops the connection before CDUP is sent.
TEST_F(FileListActionsTest, ParentAfterTheServerDroppedTheConnectionShowsTheDisconnectedState) {
    Serve(Answers({"421 Timeout"}));
    ShowRows({{.name = "here", .tagged = true}});
    ASSERT_EQ(MainWindowState(), MainState::RowsTagged);

    EXPECT_TRUE(DoParent());
    EXPECT_FALSE(ftpConnection.connected);
    EXPECT_EQ(SessionRemote().remoteDir, "/pub");
    ASSERT_NE(fileList, nullptr);
    // The stale list stays shown while the window shows the disconnected state.
    EXPECT_EQ(EntryNames(), std::vector<std::string>{"here"});
    EXPECT_EQ(MainWindowState(), MainState::NotConnected);
    EXPECT_TRUE(headless::TakeShownRequesters().empty());
    EXPECT_FALSE(headless::BusyPointer(MainWindowId()));
    EXPECT_EQ(ClientSent(), "NOOP\r\n");
}

// Typing the current /pub replaces its cache entry, leaving one label. Typing /other adds a label
// ahead of /pub.
TEST_F(FileListActionsTest, TheDrawerFieldChangesToTheTypedDirectoryAndReplacesItsCachedList) {
    struct Case {
        const char* typed;
        std::vector<std::string> labels;
    };
    for (const Case& c : std::vector<Case>{{"/pub", {"/pub"}}, {"/other", {"/other", "/pub"}}}) {
        SCOPED_TRACE(c.typed);
        DataServer data(kListing);
        std::vector<ScriptStep> script = CwdScript(c.typed);
        Append(script, ListScript(data.Port()));
        Serve(script);
        ClearDirCache(true);
        ShowRows({{.name = "stale", .tagged = true}});
        tk::SetGadgetText(MainWindowId(), GID_DRAWER, c.typed);

        EXPECT_TRUE(DoDrawerField());
        EXPECT_EQ(SessionRemote().remoteDir, c.typed);
        EXPECT_EQ(EntryNames(), (std::vector<std::string>{"incoming", "readme.txt"}));
        EXPECT_EQ(dirCache.Labels(), c.labels);
        EXPECT_TRUE(ViewShowsFileList());
        EXPECT_EQ(MainWindowState(), MainState::Connected);
        EXPECT_FALSE(headless::BusyPointer(MainWindowId()));
        EXPECT_TRUE(headless::TakeShownRequesters().empty());
        EXPECT_EQ(ClientSent(), "NOOP\r\nCWD " + std::string(c.typed) + "\r\nPWD\r\n" + kListDialogue);
    }
}

// The long path is 5 + 70 + 1 + 70 = 146 characters.
TEST_F(FileListActionsTest, ReloadReadsTheSessionsDirectoryWhateverTheDrawerFieldHolds) {
    struct Case {
        const char* label;
        std::string dir;
        const char* field;  // what the user left in the field
    };
    // The field keeps 119 characters of a path: the rest must not be lost.
    const std::string longDir = "/pub/" + std::string(70, 'a') + "/" + std::string(70, 'b');
    const std::vector<Case> cases = {
        {"an edit not confirmed", "/pub", "/elsewhere"},
        {"a path longer than the field", longDir, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DataServer data(kListing);
        std::vector<ScriptStep> script = CwdScript(c.dir);
        Append(script, ListScript(data.Port()));
        Serve(script);
        ClearDirCache(true);
        ShowRows({{.name = "stale"}});
        SessionRemote().remoteDir = c.dir;
        ShowSessionNames();
        if (c.field) tk::SetGadgetText(MainWindowId(), GID_DRAWER, c.field);
        // The field must differ from the directory, otherwise the test could not tell which one
        // Reload read.
        ASSERT_NE(DrawerField(), c.dir);

        EXPECT_TRUE(DoReload());
        EXPECT_EQ(SessionRemote().remoteDir, c.dir);
        EXPECT_EQ(EntryNames(), (std::vector<std::string>{"incoming", "readme.txt"}));
        EXPECT_EQ(dirCache.Labels().front(), c.dir);
        EXPECT_TRUE(headless::TakeShownRequesters().empty());
        EXPECT_EQ(ClientSent(), "NOOP\r\nCWD " + c.dir + "\r\nPWD\r\n" + kListDialogue);
    }
}

// Reload must not need the window's gadgets to find the directory.
TEST_F(FileListActionsTest, ReloadWithoutTheMainWindowReadsTheCurrentDirectoryAgain) {
    DataServer data(kListing);
    std::vector<ScriptStep> script = CwdScript("/pub");
    Append(script, ListScript(data.Port()));
    Serve(script);
    ShowRows({{.name = "stale"}});
    CloseMainWindow();

    EXPECT_TRUE(DoReload());
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"incoming", "readme.txt"}));
    // The reread replaced the /pub entry ShowRows had cached, so one label remains.
    EXPECT_EQ(dirCache.Labels(), std::vector<std::string>{"/pub"});
    EXPECT_EQ(ClientSent(), "NOOP\r\nCWD /pub\r\nPWD\r\n" + kListDialogue);
}

// A 550 reply to CWD keeps the session, the field and the tags. A 421 to NOOP drops the session,
// the list and the whole cache.
TEST_F(FileListActionsTest, ATypedDirectoryThatCannotBeEnteredRestoresTheFieldAndSaysWhy) {
    struct Case {
        const char* label;
        std::vector<std::string> replies;
        std::string message;
        bool stillConnected;
        std::string dialogue;
    };
    const std::vector<Case> cases = {
        {"refused", {"200 NOOP ok", "550 No such directory"},
         "Remote CD failed.\nnowhere: The server said: 550 No such directory", true, "NOOP\r\nCWD nowhere\r\n"},
        {"timed out", {"421 Timeout"}, "Remote CD failed:\nConnection timed out", false, "NOOP\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Serve(Answers(c.replies));
        ShowRows({{.name = "here", .tagged = true}});
        tk::SetGadgetText(MainWindowId(), GID_DRAWER, "nowhere");

        EXPECT_TRUE(DoDrawerField());
        EXPECT_EQ(Bodies(), std::vector<std::string>{c.message});
        EXPECT_EQ(ftpConnection.connected, c.stillConnected);
        EXPECT_FALSE(headless::BusyPointer(MainWindowId()));
        if (c.stillConnected) {
            EXPECT_EQ(DrawerField(), "/pub");
            EXPECT_EQ(TaggedNames(), std::vector<std::string>{"here"});
            EXPECT_EQ(MainWindowState(), MainState::RowsTagged);
        } else {
            EXPECT_EQ(fileList, nullptr);
            EXPECT_EQ(dirCache.Count(), 0u);
            EXPECT_EQ(MainWindowState(), MainState::NotConnected);
        }
        // A timed-out session sends nothing more, not even QUIT.
        EXPECT_EQ(ClientSent(), c.dialogue) << "no QUIT after a time-out";
    }
}

// A 257 reply to MKD is followed by a reread of /pub (NOOP, CWD, PWD, LIST). A 550 sends nothing
// more and shows the server's reply.
TEST_F(FileListActionsTest, CreateDirectoryReloadsUnlessTheServerRefused) {
    struct Case {
        const char* reply;
        bool reloads;
    };
    for (const Case& c : std::vector<Case>{{"257 \"/pub/new\" created", true}, {"550 Exists", false}}) {
        SCOPED_TRACE(c.reply);
        std::vector<ScriptStep> script = Answers({c.reply});
        std::optional<DataServer> data;
        if (c.reloads) {
            Append(script, CwdScript("/pub"));
            Append(script, ListScript(data.emplace(kListing).Port()));
        }
        Serve(script);
        ClearDirCache(true);
        ShowRows({{.name = "before"}});
        headless::QueueRequesterAnswer(1, "new");

        CreateDirectoryFromMenu();
        const std::vector<std::string> names =
            c.reloads ? std::vector<std::string>{"incoming", "readme.txt"} : std::vector<std::string>{"before"};
        EXPECT_EQ(EntryNames(), names);
        std::vector<std::string> bodies{"Enter name of directory"};
        // The prompt always comes first; the failure message follows only on refusal.
        if (!c.reloads) bodies.push_back("Couldn't create directory!\nnew: The server said: 550 Exists");
        EXPECT_EQ(Bodies(), bodies);
        EXPECT_EQ(ClientSent(), "MKD new\r\n" + (c.reloads ? "NOOP\r\nCWD /pub\r\nPWD\r\n" + kListDialogue : ""));
    }
}

// Picking the mode already current still resorts. Outside Aminet mode the tags are cleared; an
// Aminet index keeps them.
TEST_F(FileListActionsTest, SortingAgainResortsUntaggedExceptAnAminetIndex) {
    InstallMenus();
    struct Case {
        const char* label;
        bool aminet;
        int order;
        std::vector<std::string> names;
        std::vector<std::string> tagged;
        MainState state;
    };
    const std::vector<Case> cases = {
        {"by date", false, SORT_BY_DATE, {"new", "mid", "old"}, {}, MainState::Connected},
        {"by name", false, SORT_BY_NAME, {"mid", "new", "old"}, {}, MainState::Connected},
        {"Aminet by date", true, SORT_BY_DATE, {"new", "mid", "old"}, {"mid", "old"}, MainState::RowsTagged},
        {"Aminet by name", true, SORT_BY_NAME, {"mid", "new", "old"}, {"mid", "old"}, MainState::RowsTagged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The Aminet rows carry adtTime 100, 300 and 200, in the same order as their dates, so
        // both cases expect the same order.
        sessionState.aminetMode = c.aminet;
        sortMode = c.order;  // picked while already current
        const uint32_t flags = c.aminet ? kNewAminet : 0;
        ShowRows({{.name = "old", .tagged = true, .date = "Jan  1  2019", .adtFlags = flags, .adtTime = 100},
                  {.name = "new", .date = "Jan  1  2021", .adtFlags = flags, .adtTime = 300},
                  {.name = "mid", .tagged = true, .date = "Jan  1  2020", .adtFlags = flags, .adtTime = 200}});
        DirList* const shownBefore = fileList;

        SortFileList(c.order);
        EXPECT_EQ(sortMode, c.order);
        EXPECT_EQ(EntryNames(), c.names);
        EXPECT_EQ(TaggedNames(), c.tagged);
        EXPECT_EQ(MainWindowState(), c.state);
        // The cached list is sorted in place, not swapped for a new one.
        EXPECT_EQ(fileList, shownBefore) << "the cached list itself is sorted";
        EXPECT_TRUE(ViewShowsFileList());
        EXPECT_EQ(tk::MenuChecked(MainWindowId(), *MenuNumberOf(MenuCommand::SortByName)), c.order == SORT_BY_NAME);
        EXPECT_EQ(tk::MenuChecked(MainWindowId(), *MenuNumberOf(MenuCommand::SortByDate)), c.order == SORT_BY_DATE);
        EXPECT_FALSE(headless::BusyPointer(MainWindowId()));
        // Clears the cache between cases so no list from the previous case remains.
        ClearDirCache(true);
    }
}

// Turning the filter off hides and untags .profile. Turning it back on shows .profile still
// untagged, while "profile" keeps its tag throughout.
TEST_F(FileListActionsTest, DotFileFilterHidesAndUntagsDotFilesAndShowsThemAgainUntagged) {
    settings.Showdotfiles = true;
    ShowRows({{.name = ".profile", .tagged = true}, {.name = "profile", .tagged = true}});

    ShowDotFilesPicked(false);
    EXPECT_EQ(HiddenNames(), std::vector<std::string>{".profile"});
    EXPECT_EQ(TaggedNames(), std::vector<std::string>{"profile"});
    EXPECT_EQ(MainWindowState(), MainState::RowsTagged);
    EXPECT_FALSE(settings.Showdotfiles);

    ShowDotFilesPicked(true);
    EXPECT_TRUE(HiddenNames().empty());
    EXPECT_EQ(TaggedNames(), std::vector<std::string>{"profile"});
    EXPECT_TRUE(settings.Showdotfiles);
    EXPECT_TRUE(ViewShowsFileList());
    // Picking a display filter changes the setting without marking the settings as changed.
    EXPECT_FALSE(settingsChanged);
}

// With the filter off, only entries flagged new stay visible. When none is visible, the message
// row takes their place and the state returns to Connected.
TEST_F(FileListActionsTest, EntireRecentOffLeavesTheNewEntriesOrTheMessageRow) {
    sessionState.aminetMode = true;
    struct Case {
        const char* label;
        std::vector<Row> rows;
        std::vector<std::string> hiddenWhenOff;
        std::vector<std::string> taggedWhenOff;
        bool messageRow;
        MainState state;
    };
    const std::vector<Case> cases = {
        {"some new",
         {{.name = "old.lha", .tagged = true, .adtFlags = kOldAminet}, {.name = "new.lha", .tagged = true, .adtFlags = kNewAminet}},
         {"old.lha"},
         {"new.lha"},
         false,
         MainState::RowsTagged},
        {"none new",
         {{.name = "old.lha", .tagged = true, .adtFlags = kOldAminet},
          {.name = "masked.lha", .adtFlags = kNewAminet | ADT_HIDDEN_BY_PATTERN}},
         {"old.lha", "masked.lha"},
         {},
         true,
         MainState::Connected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        settings.ShowAllADTFiles = true;
        ShowRows(c.rows);

        ShowEntireRecentPicked(false);
        EXPECT_EQ(HiddenNames(), c.hiddenWhenOff);
        EXPECT_EQ(TaggedNames(), c.taggedWhenOff);
        EXPECT_EQ(HasMessageRow(), c.messageRow);
        EXPECT_EQ(MainWindowState(), c.state);
        EXPECT_FALSE(settings.ShowAllADTFiles);

        ShowEntireRecentPicked(true);
        // Turning the filter on shows every entry, including those the hide pattern had hidden,
        // and removes the message row.
        EXPECT_TRUE(HiddenNames().empty()) << "the hide pattern's entries too";
        EXPECT_FALSE(HasMessageRow());
        EXPECT_EQ(TaggedNames(), c.taggedWhenOff);
        EXPECT_TRUE(settings.ShowAllADTFiles);
        EXPECT_TRUE(ViewShowsFileList());
        EXPECT_FALSE(settingsChanged);
        ClearDirCache(true);
    }
}

}  // namespace
}  // namespace vorlix::test
