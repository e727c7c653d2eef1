// Deleting, renaming and making remote entries from the file list: only the
// tagged rows, the command for each kind, names sent as data, refusals
// shown and their rows kept.
#include <memory>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "listing/DirEntry.h"
#include "ui/RemoteEntryActions.h"

namespace vorlix::test {
namespace {

namespace headless = toolkit::headless;

// One row to put in the shown list: its name, its mode, and whether it starts tagged.
struct Row {
    const char* name;
    uint32_t mode;
    bool tagged;
};

// Runs each remote action against a session that is marked connected without a login, so the
// scripted server hears only the action's own commands.
class RemoteEntryActionsTest : public SessionTest {
protected:
    // A connected session on `script` showing `rows`.
    void ShowRows(std::vector<ScriptStep> script, const std::vector<Row>& rows) {
        // The answers in `script` are given in order, one for each command the action sends, so a
        // test's answer list is also the order it expects the commands in.
        Serve(std::move(script));
        ftpConnection.connected = true;
        auto list = std::make_unique<DirList>();
        for (const Row& row : rows) {
            // Every row gets the same mode-driven entry; only the name and the mode differ between
            // rows.
            list->Append(MakeDirEntry(row.name, std::nullopt, std::nullopt, std::nullopt, row.mode, 1));
            // The tag goes on the row that was just appended, so tagged rows keep the order of
            // `rows`.
            list->rows.back().tagged = row.tagged;
        }
        // `fileList` is set before ownership moves to the cache, so it points at the list object
        // the cache then holds.
        fileList = list.get();
        dirCache.Store(std::move(list), "/pub");
        ShowDirList(false);
    }
    // Collects the requester bodies in the order they were shown, so a test can compare the whole
    // run of prompts and error messages at once.
    static std::vector<std::string> Bodies(const std::vector<headless::ShownRequester>& shown) {
        std::vector<std::string> bodies;
        for (const auto& r : shown) bodies.push_back(r.body);
        return bodies;
    }
};

// The four answers match the four tagged rows in order; "keep" is untagged and gets no command and
// no answer.
TEST_F(RemoteEntryActionsTest, DeleteRemovesTaggedRowsTheServerDeleted) {
    // The third answer, 550, goes to "50%s%n.txt", whose percent signs must reach the server and
    // the error text unchanged.
    ShowRows(Answers({"250 Deleted", "250 Removed", "550 Permission denied", "250 Deleted"}),
             {{"a.txt", MODE_FILE, true},
              {"keep", MODE_FILE, false},
              {"docs", MODE_DIRECTORY, true},
              {"50%s%n.txt", MODE_FILE, true},
              {"link -> target", MODE_LINK, true}});
    // Answer 1 picks the first button, "Delete"; answer 0 would be "Cancel".
    headless::QueueRequesterAnswer(1);  // "Delete"

    EXPECT_EQ(DeleteRemote(), 1);
    // Only the rows the server confirmed are removed: the untagged "keep" and the refused
    // "50%s%n.txt" remain.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"keep", "50%s%n.txt"}));
    // The list gadget still shows the same rows vector after rows are removed from it.
    EXPECT_EQ(toolkit::AttachedRows(MainWindowId(), GID_FILELIST), &fileList->rows);
    const auto shown = headless::TakeShownRequesters();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Vorlix Request");
    EXPECT_EQ(shown[0].body, "Are you sure you want to\ndelete these files?");
    EXPECT_EQ(shown[0].buttons, "Delete|Cancel");
    EXPECT_EQ(shown[1].body, "Delete failed!\n50%s%n.txt: The server said: 550 Permission denied");
    EXPECT_EQ(MainWindowState(), MainState::RowsTagged);  // the refused row is still tagged
    // Directories get RMD and files and links get DELE, and a link is deleted by the part of its
    // name before " -> ".
    EXPECT_EQ(ClientSent(), "DELE a.txt\r\nRMD docs\r\nDELE 50%s%n.txt\r\nDELE link\r\n");
}

// Declining the confirmation sends no command, leaves every row in place, and still returns 1.
TEST_F(RemoteEntryActionsTest, DeleteCancelledSendsNothing) {
    ShowRows({}, {{"a.txt", MODE_FILE, true}});
    headless::QueueRequesterAnswer(0);

    EXPECT_EQ(DeleteRemote(), 1);
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(ClientSent(), "");
}

// Each tagged row gets its own prompt in order, a cancelled prompt sends nothing for that row, and
// a refused RNFR ends that row without RNTO.
TEST_F(RemoteEntryActionsTest, RenameAsksForEachTaggedRowAndStopsAtARefusedRnfr) {
    // After a rename the directory is read again, so the list shows the new name.
    DataServer data(kListing);
    // The three answers go to RNFR and RNTO for "old%s.txt" and to RNFR for "gone"; "skipped" was
    // cancelled and "untagged" is never asked about, so neither sends a command.
    std::vector<ScriptStep> script = Answers({"350 Ready", "250 Renamed", "550 No such file"});
    Append(script, CwdScript("/pub"));
    Append(script, ListScript(data.Port()));
    // The re-read after the renames changes to this directory, which is why the script ends with
    // CWD to "/pub" and a listing.
    SessionRemote().remoteDir = "/pub";
    ShowRows(script,
             {{"old%s.txt", MODE_FILE, true},
              {"skipped", MODE_FILE, true},
              {"untagged", MODE_FILE, false},
              {"gone", MODE_FILE, true}});
    headless::QueueRequesterAnswer(1, "new%n.txt");
    headless::QueueRequesterAnswer(0);  // "skipped": cancelled
    headless::QueueRequesterAnswer(1, "there");
    // The re-read listing opens its data connection in passive mode, as the served listing steps
    // expect.
    ftpConnection.passive = true;

    EXPECT_EQ(RenameRemote(), 1);
    const auto shown = headless::TakeShownRequesters();
    EXPECT_EQ(Bodies(shown), (std::vector<std::string>{"Old name old%s.txt:\nEnter new name:",
                                                       "Old name skipped:\nEnter new name:",
                                                       "Old name gone:\nEnter new name:",
                                                       "Couldn't rename file.\ngone: The server said: 550 No such file"}));
    // The rename prompt starts with the old name, percent signs and all.
    EXPECT_EQ(shown[0].initial, "old%s.txt");
    // The rows now come from the fresh listing, not from the renamed old rows.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"incoming", "readme.txt"}));
    EXPECT_EQ(ClientSent(), "RNFR old%s.txt\r\nRNTO new%n.txt\r\nRNFR gone\r\nNOOP\r\nCWD /pub\r\nPWD\r\n" + kListDialogue);
}

// A created directory returns 1; a refusal or a cancel returns 0, and only the refusal shows an
// error requester.
TEST_F(RemoteEntryActionsTest, MakeDirSendsTheNameAndReportsARefusal) {
    // The two answers go to the two MKD commands; the third call is cancelled and sends nothing,
    // so it needs no answer.
    ShowRows(Answers({"257 Created", "550 Exists"}), {});
    headless::QueueRequesterAnswer(1, "50%d new");
    headless::QueueRequesterAnswer(1, "again");
    headless::QueueRequesterAnswer(0);

    EXPECT_EQ(MakeRemoteDir(), 1);
    EXPECT_EQ(MakeRemoteDir(), 0);  // refused
    EXPECT_EQ(MakeRemoteDir(), 0);  // cancelled: nothing sent
    EXPECT_EQ(Bodies(headless::TakeShownRequesters()),
              (std::vector<std::string>{"Enter name of directory", "Enter name of directory",
                                        "Couldn't create directory!\nagain: The server said: 550 Exists",
                                        "Enter name of directory"}));
    EXPECT_EQ(ClientSent(), "MKD 50%d new\r\nMKD again\r\n");
}

}  // namespace
}  // namespace vorlix::test
