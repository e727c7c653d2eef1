// The file list's keys against the recording server: the current row moves
// with the cursor and paging keys, Space tags it, Ctrl+A tags all, and the
// keys that talk to the server (Return, Backspace, Alt+Up, F2, F5, Delete)
// act on it, or are refused while an operation runs.
#include <string>
#include <vector>

#include "MainWindowSessionFixture.h"
#include "core/SessionQuery.h"
#include "ui/toolkit/ListView.h"

namespace vorlix::test {
namespace {

class FileListKeysTest : public MainWindowSessionFixture {
protected:
    static bool Press(tk::RawKey key, tk::GadgetId focused = GID_FILELIST, bool ctrl = false, bool alt = false) {
        tk::RawInput input;
        input.key = key;
        input.focused = focused;
        input.ctrl = ctrl;
        input.alt = alt;
        input.inTextField = focused == GID_SITE || focused == GID_DRAWER;
        return headless::InjectRawInput(MainWindowId(), input);
    }
    static int Current() { return tk::CurrentRow(MainWindowId(), GID_FILELIST); }
    static std::string CurrentName() {
        const int row = Current();
        return row >= 0 && fileList ? fileList->Entry(static_cast<size_t>(row))->name : std::string("(none)");
    }
    static std::vector<std::string> TaggedNames() {
        std::vector<std::string> names;
        for (size_t i = 0; fileList && i < fileList->rows.size(); ++i)
            if (fileList->rows[i].tagged) names.push_back(fileList->Entry(i)->name);
        return names;
    }
    static std::string Title() { return tk::WindowTitle(MainWindowId()); }
    // Moves the current row onto the entry `name` with the cursor keys.
    static void WalkTo(const std::string& name) {
        Press(tk::RawKey::Home);
        for (size_t i = 0; fileList && i < fileList->rows.size() && CurrentName() != name; ++i)
            Press(tk::RawKey::CursorDown);
        ASSERT_EQ(CurrentName(), name);
    }
};

std::string FileName(int i) {
    std::string name = "f00.txt";
    name[1] = static_cast<char>('0' + i / 10);
    name[2] = static_cast<char>('0' + i % 10);
    return name;
}

// After each key: where the current row is, what is tagged, what the
// window's state and title say. A key typed into a field is left to it.
TEST_F(FileListKeysTest, AWalkMovesTheCurrentRowAndTagsOnlyWithSpaceAndCtrlA) {
    constexpr int kFiles = 45;
    for (int i = 0; i < kFiles; ++i) temp_.Write("root/" + FileName(i), "x");
    Connect();
    ASSERT_EQ(fileList->rows.size(), static_cast<size_t>(kFiles));
    const int page = headless::VisibleListRows(MainWindowId(), GID_FILELIST) - 1;
    struct Step {
        const char* what;
        tk::RawKey key;
        tk::GadgetId focused;
        bool ctrl;
        bool handled;
        int current;
        std::vector<int> tagged;
    };
    const Step steps[] = {
        {"down", tk::RawKey::CursorDown, GID_FILELIST, false, true, 1, {}},
        {"space tags", tk::RawKey::Space, GID_FILELIST, false, true, 1, {1}},
        {"down", tk::RawKey::CursorDown, GID_FILELIST, false, true, 2, {1}},
        {"down", tk::RawKey::CursorDown, GID_FILELIST, false, true, 3, {1}},
        {"space tags", tk::RawKey::Space, GID_FILELIST, false, true, 3, {1, 3}},
        {"space untags", tk::RawKey::Space, GID_FILELIST, false, true, 3, {1}},
        {"page down", tk::RawKey::PageDown, GID_FILELIST, false, true, 3 + page, {1}},
        {"end", tk::RawKey::End, GID_FILELIST, false, true, kFiles - 1, {1}},
        {"down at the end", tk::RawKey::CursorDown, GID_FILELIST, false, true, kFiles - 1, {1}},
        {"page up", tk::RawKey::PageUp, GID_FILELIST, false, true, kFiles - 1 - page, {1}},
        {"home", tk::RawKey::Home, GID_FILELIST, false, true, 0, {1}},
        {"up at the top", tk::RawKey::CursorUp, GID_FILELIST, false, true, 0, {1}},
        {"space in the Site field", tk::RawKey::Space, GID_SITE, false, false, 0, {1}},
        {"ctrl+a in the Site field", tk::RawKey::LetterA, GID_SITE, true, false, 0, {1}},
        {"a alone", tk::RawKey::LetterA, GID_FILELIST, false, false, 0, {1}},
        {"space untags the last", tk::RawKey::Space, GID_FILELIST, false, true, 0, {0, 1}},
        {"space", tk::RawKey::Space, GID_FILELIST, false, true, 0, {1}},
        {"ctrl+a tags all", tk::RawKey::LetterA, GID_FILELIST, true, true, 0, {}},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(Press(s.key, s.focused, s.ctrl), s.handled) << s.what;
        HandleMainWindowInput(true);
        EXPECT_EQ(Current(), s.current) << s.what;
        const bool all = s.key == tk::RawKey::LetterA && s.handled;
        std::vector<std::string> tagged;
        for (int i = all ? 0 : kFiles; i < kFiles; ++i) tagged.push_back(FileName(i));
        for (int i : s.tagged) tagged.push_back(FileName(i));
        EXPECT_EQ(TaggedNames(), tagged) << s.what;
        EXPECT_EQ(MainWindowState(), tagged.empty() ? MainState::Connected : MainState::RowsTagged) << s.what;
        const std::string count = std::to_string(tagged.size()) + " files selected";
        EXPECT_NE(Title().find(count), std::string::npos) << s.what << ": " << Title();
    }
    // The listing is shown again (as after a sort) with the current row kept.
    Press(tk::RawKey::End);
    ShowDirList(true);
    EXPECT_EQ(Current(), kFiles - 1);
}

TEST_F(FileListKeysTest, ServerKeysActOnTheCurrentRow) {
    temp_.Write("root/a.txt", "A");
    temp_.Write("root/b.txt", "B");
    temp_.Write("root/sub/inner.txt", "I");
    Connect();
    const std::string root = SessionRemote().remoteDir;

    // Return enters the current directory, Backspace and Alt+Up leave it;
    // Up alone only moves the current row.
    WalkTo("sub");
    EXPECT_TRUE(Press(tk::RawKey::Return));
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"inner.txt"});
    EXPECT_TRUE(Press(tk::RawKey::Backspace));
    EXPECT_EQ(SessionRemote().remoteDir, root);
    WalkTo("sub");
    Press(tk::RawKey::Return);
    EXPECT_TRUE(Press(tk::RawKey::CursorUp));
    EXPECT_NE(SessionRemote().remoteDir, root);
    EXPECT_TRUE(Press(tk::RawKey::CursorUp, GID_FILELIST, false, true));
    EXPECT_EQ(SessionRemote().remoteDir, root);

    // F5 reads the directory again, from any gadget.
    temp_.Write("root/c.txt", "C");
    EXPECT_TRUE(Press(tk::RawKey::F5, GID_SITE));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"sub", "a.txt", "b.txt", "c.txt"}));

    // F2 renames the current row when none is tagged; the list then shows
    // the new name and the title counts what the new list has tagged.
    WalkTo("b.txt");
    headless::QueueRequesterAnswer(1, std::string("renamed.txt"));
    EXPECT_TRUE(Press(tk::RawKey::F2));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"sub", "a.txt", "c.txt", "renamed.txt"}));
    EXPECT_TRUE(fs::exists(Root() + "/renamed.txt"));
    EXPECT_NE(Title().find("0 files selected"), std::string::npos) << Title();

    // Delete asks first; "Cancel" keeps the row, "Delete" removes it.
    WalkTo("c.txt");
    headless::QueueRequesterAnswer(0);
    EXPECT_TRUE(Press(tk::RawKey::Delete));
    EXPECT_TRUE(fs::exists(Root() + "/c.txt"));
    headless::QueueRequesterAnswer(1);
    EXPECT_TRUE(Press(tk::RawKey::Delete));
    EXPECT_FALSE(fs::exists(Root() + "/c.txt"));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"sub", "a.txt", "renamed.txt"}));
    EXPECT_EQ(CurrentName(), "renamed.txt") << "the row after the deleted one";
    EXPECT_TRUE(TaggedNames().empty());
    EXPECT_NE(Title().find("0 files selected"), std::string::npos) << Title();
    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].initial, "b.txt");
}

// While an operation runs each key that talks to the server is refused
// with the one log line; the keys that move and tag stay live.
TEST_F(FileListKeysTest, AnOperationRefusesTheServerKeys) {
    temp_.Write("root/a.txt", "A");
    temp_.Write("root/sub/inner.txt", "I");
    Connect();
    WalkTo("sub");
    const size_t sent = Commands().size();
    {
        const OperationScope operation;
        const struct {
            tk::RawKey key;
            bool alt;
            tk::GadgetId focused;
        } keys[] = {{tk::RawKey::Return, false, GID_FILELIST}, {tk::RawKey::Backspace, false, GID_FILELIST},
                    {tk::RawKey::CursorUp, true, GID_FILELIST}, {tk::RawKey::F2, false, GID_FILELIST},
                    {tk::RawKey::Delete, false, GID_FILELIST}, {tk::RawKey::F5, false, GID_SITE}};
        for (const auto& k : keys) EXPECT_TRUE(Press(k.key, k.focused, false, k.alt));
        EXPECT_EQ(BusyLines(), 6);
        Press(tk::RawKey::Space);
        Press(tk::RawKey::CursorDown);
    }
    EXPECT_EQ(Commands().size(), sent);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"sub", "a.txt"}));
    EXPECT_EQ(TaggedNames(), std::vector<std::string>{"sub"});
    EXPECT_EQ(CurrentName(), "a.txt");
    EXPECT_TRUE(headless::TakeShownRequesters().empty());
}

}  // namespace
}  // namespace vorlix::test
