// Download and upload from the file list against the recording server of
// the integration tests: only tagged rows are fetched, into the local drawer
// or "T:"; chosen files are uploaded after the question about names the
// list already holds, and the directory is read again in every case; the
// desktop's bell rings after a batch when the preferences ask for it.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ReadFile.h"
#include "ScopedEnvironment.h"
#include "ServerProcess.h"
#include "SessionFixture.h"
#include "TempDirectory.h"
#include "core/SessionState.h"
#include "ftp/OpenSession.h"
#include "ui/FileListActions.h"
#include "ui/toolkit/Window.h"

namespace vorlix::test {
namespace {

namespace headless = toolkit::headless;

// Each test gets a temporary tree: "root" is what the recording server serves, "drawer" is the
// local directory, "t" is where the environment points "T:", and "commands" is the server's log of
// received commands.
class FileListTransfersTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Sets the variable that points "T:" at temp_/t, so a download into "T:" lands inside the
        // temporary tree where the test can read it.
        environment_.Set("VORLIX_ASSIGN_T", temp_ / "t");
        std::filesystem::create_directories(temp_ / "t");
        std::filesystem::create_directories(temp_ / "drawer");
        std::filesystem::create_directories(temp_ / "root");
        // Downloads land here unless the Aminet case picks "T:", and the upload file requester
        // opens here, as the Put test checks through the requester body.
        sessionState.localDir = temp_ / "drawer";
    }
    void TearDown() override {
        SessionTest::TearDown();
        server_.reset();
    }

    // Serves ROOT, logs in and shows its listing as "Reload" would.
    void ConnectAndShowRoot() {
        // Each call starts a new server over root that logs to temp_/commands. The looping tests
        // disconnect and delete that log at the end of every case, so CommandsStartingWith sees
        // only the current case's commands.
        server_.reset(RecordingServer(temp_ / "root", temp_ / "commands"));
        // An ASSERT in a void helper returns only from the helper, so on failure the calling test
        // goes on and its later checks fail too.
        ASSERT_NE(server_->Port(), 0);
        ASSERT_EQ(OpenSession(ftpConnection, "127.0.0.1", "u", std::string("p"), std::nullopt, server_->Port(), false),
                  ConnectResult::Ok);
        ShowSessionNames();
        // Reads the listing with a LIST command; the Put test counts LIST lines to prove that a
        // later re-read happened.
        DoReload();
        ASSERT_NE(fileList, nullptr);
    }

    // Tags every row with this name, not just the first. It assumes fileList is set. It then
    // refreshes the window state so the tagging counts for DoGet just as a tag from the user
    // would.
    static void Tag(const std::string& name) {
        for (size_t i = 0; i < fileList->rows.size(); ++i)
            if (fileList->Entry(i)->name == name) fileList->rows[i].tagged = true;
        RefreshMainWindowState();
    }
    // Sorting makes the comparison ignore the list's sort order. For example, the expected {"a",
    // "b", "c"} matches whatever order the listing shows.
    static std::vector<std::string> ShownSorted() {
        std::vector<std::string> names = ShownNames();
        std::sort(names.begin(), names.end());
        return names;
    }

    // Reads the log again on every call and keeps each line with the prefix, so "RETR" matches
    // "RETR y.txt".
    std::vector<std::string> CommandsStartingWith(const std::string& start) const {
        std::vector<std::string> found;
        for (const std::string& c : LoggedCommands(temp_ / "commands"))
            if (c.starts_with(start)) found.push_back(c);
        return found;
    }

    // Declared before environment_ and server_, so it is destroyed after them.
    TempDir temp_;

private:
    ScopedEnvironment environment_;
    std::unique_ptr<ServerProcess> server_;
};

// With nothing tagged, DoGet still reports success but sends no RETR, shows no requester and
// writes no file.
TEST_F(FileListTransfersTest, GetWithoutTaggedRowsFetchesNothing) {
    temp_.Write("root/x.txt", "x data");
    ConnectAndShowRoot();

    EXPECT_TRUE(DoGet());
    EXPECT_TRUE(CommandsStartingWith("RETR").empty());
    EXPECT_TRUE(headless::TakeShownRequesters().empty());
    EXPECT_FALSE(std::filesystem::exists(temp_ / "drawer/x.txt"));
}

TEST_F(FileListTransfersTest, GetFetchesTheTaggedRowsIntoTheDrawerOrIntoTForAPreservedAminetDir) {
    struct Case {
        bool aminet;
        bool preserve;
        const char* into;
    };
    // "T:" is chosen only when Aminet mode and PreserveAminetDir are both on; either one alone
    // still downloads into the drawer. The target is emptied first so a file from an earlier case
    // cannot pass the check.
    for (const Case& c : std::vector<Case>{{false, true, "drawer"}, {true, false, "drawer"}, {true, true, "t"}}) {
        SCOPED_TRACE(std::string("aminet ") + (c.aminet ? "on" : "off") + ", preserve " + (c.preserve ? "on" : "off"));
        std::filesystem::remove_all(temp_ / c.into);
        std::filesystem::create_directories(temp_ / c.into);
        temp_.Write("root/x.txt", "x data");
        temp_.Write("root/y.txt", "y data, the tagged one");
        ConnectAndShowRoot();
        sessionState.aminetMode = c.aminet;
        settings.PreserveAminetDir = c.preserve;
        Tag("y.txt");

        EXPECT_TRUE(DoGet());
        EXPECT_EQ(ReadFileOrEmpty(temp_ / c.into + "/y.txt"), "y data, the tagged one");
        EXPECT_FALSE(std::filesystem::exists(temp_ / c.into + "/x.txt"));
        // Exactly one RETR, for the tagged file; the untagged x.txt is never asked for.
        EXPECT_EQ(CommandsStartingWith("RETR"), std::vector<std::string>{"RETR y.txt"});
        EXPECT_FALSE(headless::BusyPointer(MainWindowId()));
        Disconnect();
        std::filesystem::remove(temp_ / "commands");
    }
}

TEST_F(FileListTransfersTest, PutAsksAboutNamesTheListHoldsAndReadsTheDirectoryAgain) {
    // The sizes in the message come from the files written below: "old a" is 5 bytes and "new a!"
    // is 6.
    const std::string replace =
        "File 'a' already exists.\nOld filesize is: 5 bytes (new 6 bytes).\n\nDo you want to replace it?";
    struct Case {
        const char* label;
        std::vector<std::string> chosen;
        // In the first case, answer 0 to the Yes|No question skips "a" while "b" and "c" are
        // stored. In the third case, answer 1 goes on to the upload's own question, and answering
        // that with 1 stores "a".
        std::vector<int> answers;  // ours, then the upload's own
        std::vector<std::string> stored;
        std::vector<std::string> buttons;  // of the questions asked
    };
    const std::vector<Case> cases = {
        {"first exists, No", {"a", "b", "c"}, {0}, {"STOR b", "STOR c"}, {"Yes|No"}},
        {"all skipped", {"a"}, {0}, {}, {"Yes|No"}},
        {"Yes, then the upload's question", {"a"}, {1, 1}, {"STOR a"}, {"Yes|No", "Overwrite|Overwrite all|Cancel transfer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(temp_ / "root");
        temp_.Write("root/a", "old a");
        for (const char* name : {"a", "b", "c"}) temp_.Write(std::string("drawer/") + name, std::string("new ") + name + "!");
        ConnectAndShowRoot();
        // Both values are taken before the upload so the checks below can prove the directory was
        // read again: one more LIST command and a different fileList, even in the "all skipped"
        // case where nothing is stored.
        const size_t listsBefore = CommandsStartingWith("LIST").size();
        const DirList* const shownBefore = fileList;
        headless::QueueFileRequestAnswer(temp_ / "drawer", c.chosen);
        for (const int answer : c.answers) headless::QueueRequesterAnswer(answer);

        EXPECT_TRUE(DoPut());
        EXPECT_EQ(CommandsStartingWith("STOR"), c.stored);
        for (const std::string& stored : c.stored) {
            // Drops the 5-character "STOR " prefix, so "STOR b" gives "b".
            const std::string name = stored.substr(5);
            EXPECT_EQ(ReadFileOrEmpty(temp_ / "root/" + name), "new " + name + "!");
        }
        EXPECT_EQ(CommandsStartingWith("LIST").size(), listsBefore + 1) << "read again";
        EXPECT_NE(fileList, shownBefore);
        // "a" is on the server before the upload, so it is always listed. Each stored name other
        // than "a" is added once.
        std::vector<std::string> expectedNames{"a"};
        for (const std::string& stored : c.stored)
            if (stored != "STOR a") expectedNames.push_back(stored.substr(5));
        EXPECT_EQ(ShownSorted(), expectedNames);

        const auto shown = headless::TakeShownRequesters();
        // The file requester comes first, then one requester per question asked, so the button
        // lists line up from index 1.
        ASSERT_EQ(shown.size(), 1 + c.buttons.size());
        EXPECT_EQ(shown[0].title, "Select file(s) to upload");
        EXPECT_EQ(shown[0].body, temp_ / "drawer") << "starts in the local drawer";
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            EXPECT_EQ(shown[i + 1].body, replace);
            EXPECT_EQ(shown[i + 1].buttons, c.buttons[i]);
        }
        EXPECT_FALSE(headless::BusyPointer(MainWindowId()));
        Disconnect();
        std::filesystem::remove(temp_ / "commands");
    }
}

TEST_F(FileListTransfersTest, TheBellRingsAfterAFinishedBatchOnlyWhenAskedTo) {
    struct Case {
        const char* label;
        bool upload;
        bool beep;
        int rings;
    };
    const std::vector<Case> cases = {
        {"download, beep on", false, true, 1},
        {"download, beep off", false, false, 0},
        {"upload, beep on", true, true, 1},
        {"upload, beep off", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(temp_ / "root");
        temp_.Write("root/x.txt", "x data");
        temp_.Write("drawer/up.txt", "up");
        ConnectAndShowRoot();
        settings.DisplayBeep = c.beep;
        // The beep counter is not reset between cases, so only the difference from this value is
        // checked.
        const int before = headless::BeepCount();

        if (c.upload) {
            headless::QueueFileRequestAnswer(temp_ / "drawer", {"up.txt"});
            EXPECT_TRUE(DoPut());
            EXPECT_EQ(ReadFileOrEmpty(temp_ / "root/up.txt"), "up");
        } else {
            Tag("x.txt");
            EXPECT_TRUE(DoGet());
            EXPECT_EQ(ReadFileOrEmpty(temp_ / "drawer/x.txt"), "x data");
        }
        EXPECT_EQ(headless::BeepCount() - before, c.rings);
        headless::TakeShownRequesters();
        Disconnect();
        // Removed so every download case starts without x.txt in the drawer.
        std::filesystem::remove(temp_ / "drawer/x.txt");
        std::filesystem::remove(temp_ / "commands");
    }
}

}  // namespace
}  // namespace vorlix::test
