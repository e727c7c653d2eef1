// Download batches against the recording server: byte-identical files,
// the tags, the batch result, files that arrive incomplete or cannot be
// written, the question about an existing local file, trees and their
// order, links, a list sorted during the batch, and remote names that try
// to leave the chosen drawer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "BatchFixture.h"
#include "ftp/ControlConnection.h"
#include "ftp/ControlConnection.h"
#include "ftp/RemoteSession.h"
#include "transfer/Downloads.h"

namespace vorlix {
namespace {

using test::Asked;
using test::ReadFile;
using test::Row;
using test::TaggedList;

// Each test gets the fixture's fresh temporary directory, its own connection and hooks, and a
// 65536-byte transfer buffer.
class DownloadTest : public test::BatchFixture {};

// Keeps, in order, the commands whose verb is exactly `verb`, alone or followed by a space. With
// "TYPE", {"TYPE I", "RETR a", "TYPE A"} gives {"TYPE I", "TYPE A"}.
std::vector<std::string> Starting(const std::vector<std::string>& commands, const std::string& verb) {
    std::vector<std::string> found;
    for (const std::string& c : commands)
        if (c.starts_with(verb + " ") || c == verb) found.push_back(c);
    return found;
}

TEST_F(DownloadTest, FilesArriveByteIdenticalAndOnlyRowsOfOtherListsLoseTheirTags) {
    // 700000 bytes against the 65536-byte buffer take eleven full or partial buffers, so the copy
    // is checked across buffer boundaries.
    const std::string big = test::RandomBytes(700000, 1);
    RemoteFile("big.bin", big);
    RemoteFile("small.txt", "hello\n");
    Serve();
    auto list = TaggedList({{"big.bin", MODE_FILE, 700000}, {"small.txt", MODE_FILE, 6}});
    // Only big.bin stays tagged, so small.txt must not be fetched.
    list->rows[1].tagged = false;
    EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), BATCH_DONE);
    EXPECT_EQ(ReadFile(Drawer() + "/big.bin"), big);
    EXPECT_FALSE(std::filesystem::exists(Drawer() + "/small.txt")) << "an untagged row is not fetched";
    // fileList is not set here, so this list counts as another list and its handled row loses its
    // tag.
    EXPECT_FALSE(list->rows[0].tagged);

    // The shown list keeps its tags; the text arrives in ASCII mode.
    auto shown = TaggedList({{"small.txt", MODE_FILE, 6}});
    // Pointing fileList at this list makes it the shown one, whose rows keep their tags after the
    // batch.
    fileList = shown.get();
    EXPECT_EQ(DownloadEntries(*shown, nullptr, 1, context), BATCH_DONE);
    EXPECT_TRUE(shown->rows[0].tagged);
    EXPECT_EQ(ReadFile(Drawer() + "/small.txt"), "hello\n");
    EXPECT_EQ(Starting(Commands(), "TYPE"), (std::vector<std::string>{"TYPE I", "TYPE A"}));
}

TEST_F(DownloadTest, TheLastEntryDecidesTheBatchAndAFailedFileDoesNotStopIt) {
    RemoteFile("a", "A");
    RemoteFile("b", "B");
    Serve();
    context.quiet = true;  // a failed batch does not wait for the user
    // Rows default to files of unknown size (-1). "missing" is not on the server, so its RETR
    // fails.
    auto failsLast = TaggedList({{"a"}, {"missing"}});
    EXPECT_EQ(DownloadEntries(*failsLast, nullptr, 0, context), BATCH_FAILED);
    EXPECT_EQ(ReadFile(Drawer() + "/a"), "A");
    EXPECT_FALSE(failsLast->rows[0].tagged);
    EXPECT_TRUE(failsLast->rows[1].tagged) << "a failed row keeps its tag";

    auto failsFirst = TaggedList({{"missing"}, {"b"}});
    // The same failure placed first leaves the batch done, because the last handled entry decides.
    EXPECT_EQ(DownloadEntries(*failsFirst, nullptr, 0, context), BATCH_DONE);
    EXPECT_EQ(ReadFile(Drawer() + "/b"), "B");

    auto nothing = TaggedList({{"a"}});
    nothing->rows[0].tagged = false;
    // With no tagged row nothing is handled, and that alone fails the batch.
    EXPECT_EQ(DownloadEntries(*nothing, nullptr, 0, context), BATCH_FAILED) << "a batch that handled nothing fails";
}

// Searches the captured log for an exact line.
bool Logged(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The server ends the data after half of "half.bin" and answers 426. The
// bytes hold no CR, so text mode keeps them as they are.
TEST_F(DownloadTest, AFileCutShortFailsTheBatchAndKeepsWhatArrived) {
    std::string data = test::RandomBytes(200000, 5);
    std::replace(data.begin(), data.end(), '\r', 'x');
    RemoteFile("half.bin", data);
    RemoteFile("whole.txt", "whole\n");
    // The option makes the recording server end the data connection after 100000 bytes.
    Serve({"--cut-after", "100000"});
    mainWindowOpen = true;  // the transfer window opens
    context.quiet = true;
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "binary" : "ASCII");
        // Both counters are reset each round, so the expectations hold for that mode alone.
        failureWaits = 0;
        log.Clear();
        auto list = TaggedList({{"half.bin", MODE_FILE, 200000}, {"whole.txt", MODE_FILE, 6}});
        // Unlike a missing file early in a batch, a file cut short fails the batch even when later
        // files succeed.
        EXPECT_EQ(DownloadEntries(*list, nullptr, mode, context), BATCH_FAILED) << "though the last file came whole";
        EXPECT_EQ(failureWaits, 1) << "the window waits as after other failures";
        EXPECT_EQ(ReadFile(Drawer() + "/half.bin"), data.substr(0, 100000));
        EXPECT_EQ(ReadFile(Drawer() + "/whole.txt"), "whole\n");
        EXPECT_TRUE(list->rows[0].tagged) << "the incomplete file keeps its tag";
        EXPECT_FALSE(list->rows[1].tagged);
        EXPECT_TRUE(Logged(log.Lines(), Drawer() +
                                            "/half.bin is incomplete; the part received is kept and the transfer "
                                            "can be resumed."))
            << testing::PrintToString(log.Lines());
        // A NOOP answered with class 2 shows the 426 was read, so the next reply belongs to the
        // next command.
        EXPECT_EQ(ClassDigit(connection.Command("NOOP")), 2) << "the connection is in step";
    }
}

// The local file is a link to /dev/full, written through on the user's
// word: every write fails for want of room, as on a full disk.
TEST_F(DownloadTest, AFileThatCannotBeWrittenFailsWithTheReasonInTheLog) {
    // 300000 bytes make sure the data reaches /dev/full and the writes fail.
    RemoteFile("f", test::RandomBytes(300000, 6));
    RemoteFile("g", "g");
    Serve();
    std::filesystem::create_symlink("/dev/full", Drawer() + "/f");
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "binary" : "ASCII");
        log.Clear();
        // g is removed each round so it is fetched without a question, which leaves both queued
        // answers for f.
        std::filesystem::remove(Drawer() + "/g");
        answers = {1, 1};  // write through the link; overwrite the existing "file"
        auto list = TaggedList({{"f", MODE_FILE, 300000}, {"g", MODE_FILE, 1}});
        EXPECT_EQ(DownloadEntries(*list, nullptr, mode, context), BATCH_FAILED);
        EXPECT_EQ(ReadFile(Drawer() + "/g"), "g") << "the batch goes on after the failed file";
        EXPECT_TRUE(Logged(log.Lines(), "Error writing /dev/full: No space left on device."))
            << testing::PrintToString(log.Lines());
        EXPECT_EQ(ClassDigit(connection.Command("NOOP")), 2) << "the server's transfer was aborted and its replies read";
    }
}

// The user sorts the shown list while the first file moves: the rows are
// made afresh, untagged, in another order. Rows of another list may move
// too; they lose their tags by their entries.
TEST_F(DownloadTest, TheBatchFetchesTheRowsTaggedAtItsStartWhateverTheListsOrderBecomes) {
    // Each remote file holds its own name.
    for (const char* name : {"a", "b", "c", "d"}) RemoteFile(name, name);
    Serve();
    context.quiet = true;  // the second batch overwrites the first one's files
    struct Case {
        const char* name;
        bool shown;
        bool tagsKept;  // by the new rows
    };
    for (const Case c : {Case{"shown list sorted again", true, false}, Case{"other list reordered", false, true}}) {
        SCOPED_TRACE(c.name);
        auto list = TaggedList({{"a"}, {"b"}, {"c"}, {"d"}});
        // d is left untagged, so only a, b and c may be fetched, whatever the later order.
        list->rows[3].tagged = false;
        fileList = c.shown ? list.get() : nullptr;
        bool sorted = false;
        // The hook runs when the first file is shown; `sorted` limits it to one reordering per
        // batch.
        whileFileShown = [&] {
            if (sorted) return;
            sorted = true;
            std::reverse(list->rows.begin(), list->rows.end());
            // For the shown list the reversed rows also lose their tags, as rows made afresh by a
            // sort would.
            if (!c.tagsKept)
                for (ListRow& row : list->rows) row.tagged = false;
        };
        // The RETRs of the earlier case are counted first, so only this batch's are compared.
        const size_t before = Starting(Commands(), "RETR").size();
        EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), BATCH_DONE);
        const std::vector<std::string> all = Starting(Commands(), "RETR");
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
                  (std::vector<std::string>{"RETR a", "RETR b", "RETR c"}));
        if (!c.shown) {
            // Reversed: d, c, b, a; only d was never tagged.
            for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(list->rows[i].tagged) << list->Entry(i)->name;
        }
        // Cleared so that the next case starts with no shown list.
        fileList = nullptr;
    }
}

// Sets the access and modification times to `when`, following links. The ASSERT returns only from
// this helper.
void SetModified(const std::string& path, std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Names and dates disagree: f_a and a_new are newer than f_b and b_old.
TEST_F(DownloadTest, ATreeIsReadInTheOrderTheFileListGivesAListing) {
    RemoteFile("t/f_a", "a");
    RemoteFile("t/f_b", "b");
    std::filesystem::create_directories(Root() + "/t/a_new");
    std::filesystem::create_directories(Root() + "/t/b_old");
    constexpr std::time_t k2001 = 992563200;  // mid-June, far from a year's end in any zone
    constexpr std::time_t k2005 = 1118793600;
    SetModified(Root() + "/t/f_a", k2005);
    SetModified(Root() + "/t/a_new", k2005);
    SetModified(Root() + "/t/f_b", k2001);
    SetModified(Root() + "/t/b_old", k2001);
    Serve();
    mainWindowOpen = true;
    context.quiet = true;  // the second walk overwrites the first one's files
    struct Case {
        const char* name;
        SortOrder order;
        std::vector<std::string> walk;
    };
    // By name, f_a precedes f_b and a_new precedes b_old. By date, oldest first, the 2001 entries
    // come first. In both orders a directory's files are fetched before its subdirectories are
    // entered, and the walk ends with a CWD back to the start.
    const Case cases[] = {
        {"by name", {.mode = SORT_BY_NAME, .newestFirst = false, .ignoreCase = false, .today = {}},
         {"CWD /t", "RETR f_a", "RETR f_b", "CWD /t/a_new", "CWD /t/b_old", "CWD /"}},
        {"by date", {.mode = SORT_BY_DATE, .newestFirst = false, .ignoreCase = false, .today = {}},
         {"CWD /t", "RETR f_b", "RETR f_a", "CWD /t/b_old", "CWD /t/a_new", "CWD /"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answer 1 is the first button, yes to the tree question.
        answers = {1};
        // The walk follows the listing order set here.
        context.listingOrder = c.order;
        const size_t before = Commands().size();
        auto list = TaggedList({{"t", MODE_DIRECTORY}});
        EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), BATCH_DONE);
        const std::vector<std::string> all = Commands();
        std::vector<std::string> walk;
        // Keeps only this batch's CWD and RETR commands.
        for (auto it = all.begin() + static_cast<long>(before); it != all.end(); ++it)
            if (it->starts_with("CWD") || it->starts_with("RETR")) walk.push_back(*it);
        EXPECT_EQ(walk, c.walk);
    }
}

// Each answer to the exists question, with the local copy 4 bytes long.
// The batch is done either way; only a kept file is counted as kept.
TEST_F(DownloadTest, AnExistingLocalFileIsOverwrittenResumedOrKept) {
    const std::string remote = "0123456789";
    RemoteFile("f", remote);
    Serve();
    struct Case {
        const char* name;
        int answer;
        std::string expected;
        bool rest;
        int kept;
    };
    // Answers number the buttons from 1, with the last as 0: 1 Overwrite, 3 Resume transfer, 4
    // Skip, 0 Cancel transfer. Cancel leaves the file as Skip does, and both count one kept file.
    const Case cases[] = {
        {"overwrite", 1, remote, false, 0},
        {"resume from the local size", 3, "0123456789", true, 0},
        {"skip", 4, "0123", false, 1},
        {"cancel", 0, "0123", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The local copy is rewritten in each case, so every question sees 4 bytes.
        LocalFile("f", "0123");
        asked.clear();
        answers = {c.answer};
        const size_t before = Commands().size();
        auto list = TaggedList({{"f", MODE_FILE, 10}});
        int kept = -1;
        // kept starts at -1, so a call that never sets it is caught.
        EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context, false, &kept), BATCH_DONE);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(ReadFile(Drawer() + "/f"), c.expected);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].body, "File '" + Drawer() + "/f' already exists.\nOld filesize is: 4 bytes (new 10 bytes).\n");
        EXPECT_EQ(asked[0].buttons, "Overwrite|Overwrite all|Resume transfer|Skip|Skip all|Cancel transfer");
        // defaultPosition counts from 0, so 2 is Resume transfer.
        EXPECT_EQ(asked[0].defaultPosition, 2u) << "a shorter local file is resumed on Return";
        const std::vector<std::string> all = Commands();
        const std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
        // Only resume sends REST, at the local size of 4.
        EXPECT_EQ(Starting(sent, "REST"), c.rest ? std::vector<std::string>{"REST 4"} : std::vector<std::string>{});
    }
}

// Resume is the default only where the local file is known to be shorter;
// an unknown size offers it but leaves Overwrite the default.
TEST_F(DownloadTest, ResumeIsOfferedOnlyWhenTheNewSizeIsGreaterTakenUnsigned) {
    RemoteFile("f", "0123456789");
    Serve();
    struct Case {
        int64_t listed;
        const char* buttons;
        size_t defaultPosition;
    };
    const char* withResume = "Overwrite|Overwrite all|Resume transfer|Skip|Skip all|Cancel transfer";
    const char* without = "Overwrite|Overwrite all|Skip|Skip all|Cancel transfer";
    // Listed 10 exceeds the 4 local bytes, so resume is offered and is the default. Neither 4 nor
    // 2 is greater, so there is no resume button and Overwrite is the default. Compared unsigned,
    // -1 is the largest value, so resume is offered, but with the size unknown Overwrite stays the
    // default.
    for (const Case c : {Case{10, withResume, 2}, Case{4, without, 0}, Case{2, without, 0}, Case{-1, withResume, 0}}) {
        SCOPED_TRACE(c.listed);
        LocalFile("f", "0123");
        asked.clear();
        // Answer 0 cancels, so the local file is left for the next case. Only the question is
        // checked, not the batch result.
        answers = {0};
        auto list = TaggedList({{"f", MODE_FILE, c.listed}});
        DownloadEntries(*list, nullptr, 0, context);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].buttons, c.buttons);
        EXPECT_EQ(asked[0].defaultPosition, c.defaultPosition);
    }
}

// Skip leaves one file and asks again for the next; Skip all leaves every
// later existing file of the batch unasked, while missing files still come.
// The local copies are the longer, so there is no resume button: Skip is
// 3, Skip all 4.
TEST_F(DownloadTest, SkipLeavesOneFileAndSkipAllTheRestOfTheBatch) {
    // Each remote copy is "new x", 5 bytes, against the 8-byte local "old copy".
    for (const char* name : {"a", "b", "c", "d"}) RemoteFile(name, std::string("new ") + name);
    Serve();
    struct Case {
        const char* name;
        std::deque<int> answers;
        size_t asked;
        const char* expected;  // a, b, c, d after the batch: o old, n new
        int kept;
    };
    // {3,1,1} skips a, overwrites b and c, and fetches d unasked because it is absent locally:
    // onnn, three questions, one kept. {4} leaves a, b and c after one question: ooon, three kept.
    // {1,4} overwrites a, then skips b and the unasked c: noon, two questions, two kept.
    const Case cases[] = {
        {"skip, then overwrite", {3, 1, 1}, 3, "onnn", 1},
        {"skip all at the first", {4}, 1, "ooon", 3},
        {"overwrite, then skip all", {1, 4}, 2, "noon", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"a", "b", "c"}) LocalFile(name, "old copy");
        // d is removed in each case, so it is always missing locally and comes without a question.
        std::filesystem::remove(Drawer() + "/d");
        asked.clear();
        answers = c.answers;
        auto list = TaggedList({{"a", MODE_FILE, 5}, {"b", MODE_FILE, 5}, {"c", MODE_FILE, 5}, {"d", MODE_FILE, 5}});
        int kept = -1;
        EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context, false, &kept), BATCH_DONE);
        EXPECT_EQ(asked.size(), c.asked);
        EXPECT_EQ(kept, c.kept);
        std::string shown;
        for (const char* name : {"a", "b", "c", "d"}) {
            const std::string text = ReadFile(Drawer() + "/" + name);
            // '?' marks content that is neither copy.
            shown += text == "old copy" ? 'o' : text == std::string("new ") + name ? 'n' : '?';
        }
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(DownloadTest, OverwriteAllAndQuietModeAskNoMore) {
    for (const char* name : {"a", "b", "c"}) {
        RemoteFile(name, std::string("new ") + name);
        LocalFile(name, "old");
    }
    Serve();
    // With 5 listed against 3 local bytes the resume button is present, yet answer 2 is Overwrite
    // all in either button set.
    answers = {2};
    auto list = TaggedList({{"a", MODE_FILE, 5}, {"b", MODE_FILE, 5}});
    EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), BATCH_DONE);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(ReadFile(Drawer() + "/b"), "new b");

    // The flag belongs to that batch only.
    asked.clear();
    // The new batch asks again. The empty answer queue makes the fixture return 0, the last
    // button, Cancel transfer.
    auto next = TaggedList({{"c", MODE_FILE, 5}});
    EXPECT_EQ(DownloadEntries(*next, nullptr, 0, context), BATCH_DONE);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(ReadFile(Drawer() + "/c"), "old") << "the unanswered question cancels";

    asked.clear();
    context.quiet = true;
    // Tagged again, so the row is handled whatever the cancelled batch left.
    next->rows[0].tagged = true;
    EXPECT_EQ(DownloadEntries(*next, nullptr, 0, context), BATCH_DONE);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(ReadFile(Drawer() + "/c"), "new c");
}

TEST_F(DownloadTest, ATreeIsFetchedBreadthFirstAndTheServerReturnsToTheStartingDirectory) {
    RemoteFile("start/t/a1", "a1");
    RemoteFile("start/t/sub1/b1", "b1");
    RemoteFile("start/t/sub1/deep/d1", "d1");
    RemoteFile("start/t/sub2/c1", "c1");
    RemoteFile("start/t/z9", "z9");
    RemoteFile("start/other", "other");
    Serve();
    // The reply is ignored. remoteDir is set to match, so the batch starts from /start and must
    // return there.
    static_cast<void>(connection.Command("CWD /start"));
    connection.remote.remoteDir = "/start";
    mainWindowOpen = true;  // the tree question needs the main window
    answers = {1};
    // The directory row, then a file of the starting directory: both come.
    auto list = TaggedList({{"t", MODE_DIRECTORY}, {"other"}});
    EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), BATCH_DONE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body, "You are about to download a directory tree.\nAre you sure you want to do this?");
    EXPECT_EQ(asked[0].buttons, "Yes, download it!|Skip this entry");
    for (const char* file : {"t/a1", "t/z9", "t/sub1/b1", "t/sub1/deep/d1", "t/sub2/c1", "other"})
        EXPECT_EQ(ReadFile(Drawer() + "/" + file), std::filesystem::path(file).filename().string()) << file;

    const std::vector<std::string> commands = Commands();
    auto from = std::find(commands.begin(), commands.end(), "CWD /start/t");
    ASSERT_NE(from, commands.end());
    std::vector<std::string> tree;
    for (auto it = from; it != commands.end(); ++it)
        if (it->starts_with("CWD") || it->starts_with("RETR")) tree.push_back(*it);
    // Breadth first: the files of t, then those of sub1 and sub2, then sub1/deep, found while in
    // sub1, and finally a CWD back to /start before "other".
    EXPECT_EQ(tree, (std::vector<std::string>{"CWD /start/t", "RETR a1", "RETR z9", "CWD /start/t/sub1", "RETR b1",
                                              "CWD /start/t/sub2", "RETR c1", "CWD /start/t/sub1/deep", "RETR d1",
                                              "CWD /start", "RETR other"}));
    // The title counts the files done of those found as each listing comes.
    EXPECT_EQ(treeTitles, (std::vector<std::string>{"0/2", "1/2", "2/2", "2/3", "3/3", "3/4", "4/4", "4/5", "5/5"}));
    // The titles above trace: listing t finds a1 and z9, "0/2"; both done, "2/2"; sub1 adds b1,
    // "2/3"; and so on up to "5/5". "other" lies outside the tree and is never counted.
    EXPECT_EQ(FormatTreeTitle({4, 5}), "Vorlix - 4 of 5 file(s) of the tree fetched");
}

TEST_F(DownloadTest, ADeclinedTreeIsSkippedAndAFailedTreeEndsTheBatch) {
    RemoteFile("t/a", "a");
    RemoteFile("f", "f");
    Serve();
    mainWindowOpen = true;
    context.quiet = true;
    // The tree question has two buttons, so 0 is the last one, Skip this entry, and f still comes.
    answers = {0};
    auto declined = TaggedList({{"t", MODE_DIRECTORY}, {"f"}});
    EXPECT_EQ(DownloadEntries(*declined, nullptr, 0, context), BATCH_DONE);
    EXPECT_FALSE(std::filesystem::exists(Drawer() + "/t"));
    EXPECT_EQ(ReadFile(Drawer() + "/f"), "f");

    // Without the main window no question is asked and the row is passed over.
    mainWindowOpen = false;
    asked.clear();
    auto passed = TaggedList({{"t", MODE_DIRECTORY}});
    // Passing over the only row leaves nothing handled, so the batch fails.
    EXPECT_EQ(DownloadEntries(*passed, nullptr, 0, context), BATCH_FAILED);
    EXPECT_TRUE(asked.empty());

    mainWindowOpen = true;
    answers = {1};
    std::filesystem::remove(Drawer() + "/f");
    // "gone" is not on the server, so its CWD fails with 550, which is reported through showError.
    auto failing = TaggedList({{"gone", MODE_DIRECTORY}, {"f"}});
    EXPECT_EQ(DownloadEntries(*failing, nullptr, 0, context), BATCH_FAILED);
    EXPECT_EQ(errors,
              std::vector<std::string>{"Remote CD failed.\n/gone: The server said: 550 No such file or directory."});
    EXPECT_FALSE(std::filesystem::exists(Drawer() + "/f")) << "the walk ends with the failed tree";
    EXPECT_EQ(Commands().back(), "CWD /") << "back in the starting directory";
}

TEST_F(DownloadTest, ALinkIsTriedAsAFileThenAsATree) {
    RemoteFile("target.txt", "T");
    RemoteFile("dir/inside", "I");
    Serve();
    mainWindowOpen = true;
    answers = {1};
    // Link names carry " -> target"; the fetch uses the part before it.
    auto list = TaggedList({{"target.txt -> x", MODE_LINK, 1}, {"dir -> elsewhere", MODE_LINK, 4096}});
    EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), BATCH_DONE);
    EXPECT_EQ(ReadFile(Drawer() + "/target.txt"), "T");
    EXPECT_EQ(ReadFile(Drawer() + "/dir/inside"), "I");
    EXPECT_EQ(asked.size(), 1u) << "the tree question comes only for the directory";
    const std::vector<std::string> retr = Starting(Commands(), "RETR");
    // "RETR dir" fails on a directory, so that link is then walked as a tree after one question:
    // CWD, then RETR inside.
    EXPECT_EQ(retr, (std::vector<std::string>{"RETR target.txt", "RETR dir", "RETR inside"}));
}

TEST_F(DownloadTest, AnAminetFileComesFromItsArchiveDirectoryWithItsReadmeInTheLocalDrawer) {
    RemoteFile("game/misc/Blast.lha", "archive");
    RemoteFile("game/misc/Blast.readme", "about");
    Serve();
    // GetReadme asks for the readme along with the archive.
    settings.GetReadme = true;
    auto list = TaggedList({{"Blast.lha", MODE_FILE, 7}});
    DirEntry& entry = *list->Entry(0);
    entry.owner = "game/misc";
    entry.adtFlags = 0x10000000;
    entry.readmeCut = 4;
    entry.readmeSize = 5;
    // "T:" resolves through VORLIX_ASSIGN_T, which the fixture points at temp_/t. The archive
    // lands there, and the readme goes to the drawer.
    EXPECT_EQ(DownloadEntries(*list, "T:", 0, context), BATCH_DONE);
    EXPECT_EQ(ReadFile(temp_ / "t/Blast.lha"), "archive");
    EXPECT_EQ(ReadFile(Drawer() + "/Blast.readme"), "about") << "the readme goes to the local drawer";
    EXPECT_EQ(Starting(Commands(), "RETR"),
              (std::vector<std::string>{"RETR game/misc/Blast.lha", "RETR game/misc/Blast.readme"}));

    // A readme path that does not fit is skipped, never cut; the archive comes.
    context.localDir = temp_ / std::string(2040, 'd');
    list->rows[0].tagged = true;
    std::filesystem::remove(temp_ / "t/Blast.lha");
    context.quiet = true;
    EXPECT_EQ(DownloadEntries(*list, "T:", 0, context), BATCH_FAILED) << "the readme's failure decides";
    EXPECT_EQ(ReadFile(temp_ / "t/Blast.lha"), "archive");
    EXPECT_EQ(log.Lines().back(), "The local path for Blast.readme is too long; it is skipped.");
    // Two RETRs from the first batch, plus the archive again; the readme is not requested.
    EXPECT_EQ(Starting(Commands(), "RETR").size(), 3u);
}

TEST_F(DownloadTest, ATreeWithLinksFromVsftpdArrivesWhole) {
    // 1 << 20 is 1048576 bytes.
    const std::string big = test::RandomBytes(1 << 20, 3);
    RemoteFile("pub/tree/big.bin", big);
    RemoteFile("pub/tree/real/inner.txt", "inner");
    // dirlink and filelink point inside the tree, so the listing shows them as links.
    std::filesystem::create_directory_symlink("real", Root() + "/pub/tree/dirlink");
    std::filesystem::create_symlink("big.bin", Root() + "/pub/tree/filelink");
    if (!ServeVsftpd()) GTEST_SKIP() << "vsftpd cannot run here";
    static_cast<void>(connection.Command("CWD /pub"));
    connection.remote.remoteDir = "/pub";
    mainWindowOpen = true;
    answers = {1};
    auto list = TaggedList({{"tree", MODE_DIRECTORY}});
    EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), BATCH_DONE);
    EXPECT_EQ(ReadFile(Drawer() + "/tree/big.bin"), big);
    EXPECT_EQ(ReadFile(Drawer() + "/tree/filelink"), big);
    EXPECT_EQ(ReadFile(Drawer() + "/tree/real/inner.txt"), "inner");
    EXPECT_EQ(ReadFile(Drawer() + "/tree/dirlink/inner.txt"), "inner") << "a link that is no file is a tree";
    // dirlink arrives as a real directory holding a copy, not as a local link.
    EXPECT_FALSE(std::filesystem::is_symlink(Drawer() + "/tree/dirlink"));
    ASSERT_FALSE(treeTitles.empty());
    EXPECT_EQ(treeTitles.back(), "4/4") << "a link that turned out a directory is no file left to fetch";
    EXPECT_FALSE(windowShown) << "closed after the batch";
}

// Remote names with directory parts, absolute paths and the names that
// cannot be local ones: every file lands inside the chosen drawer, and the
// refusals are logged.
TEST_F(DownloadTest, RemoteNamesNeverWriteOutsideTheChosenDrawer) {
    RemoteFile("x1", "one");
    RemoteFile("etc/x2", "two");
    RemoteFile("x3", "three");
    Serve();
    context.quiet = true;
    // "../x1", "/etc/x2" and "a/../../x3" keep their last part and land as x1, x2 and x3. ".",
    // "..", "" and "sub/.." have no usable last part and are refused.
    auto list = TaggedList({{"../x1"}, {"/etc/x2"}, {"a/../../x3"}, {"."}, {".."}, {""}, {"sub/.."}});
    DownloadEntries(*list, nullptr, 0, context);
    std::vector<std::string> written;
    // Collects every regular file outside ROOT other than the command log; only the three drawer
    // files may appear.
    for (const auto& item : std::filesystem::recursive_directory_iterator(temp_.path()))
        if (item.is_regular_file() && item.path().parent_path() != Root() &&
            !item.path().string().starts_with(Root() + "/") && item.path().filename() != "commands")
            written.push_back(item.path().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{Drawer() + "/x1", Drawer() + "/x2", Drawer() + "/x3"}));
    EXPECT_EQ(ReadFile(Drawer() + "/x2"), "two");
    for (const char* refused : {"\".\"", "\"..\"", "\"\"", "\"sub/..\""}) {
        const std::string line = std::string(refused) + " cannot be a local file name; it is skipped.";
        EXPECT_NE(std::find(log.Lines().begin(), log.Lines().end(), line), log.Lines().end()) << line;
    }
    EXPECT_EQ(Starting(Commands(), "RETR").size(), 3u) << "no transfer for a refused name";
}

TEST_F(DownloadTest, AHostileTreeListingStaysInsideTheDrawer) {
    RemoteFile("t/placeholder", "");
    RemoteFile("evil", "E");
    // The lines name a directory, a file and a link with "../" parts. The server sends this
    // listing instead of the real one.
    const std::string listing = temp_.Write("listing",
        "drwxr-xr-x 2 u g 4096 Jan  1 12:00 ../../escape\r\n"
        "-rw-r--r-- 1 u g 1 Jan  1 12:00 ../../evil\r\n"
        "lrwxrwxrwx 1 u g 1 Jan  1 12:00 ../../../evil -> x\r\n");
    Serve({"--listing", listing});
    mainWindowOpen = true;
    context.quiet = true;
    answers = {1};
    auto list = TaggedList({{"t", MODE_DIRECTORY}});
    DownloadEntries(*list, nullptr, 0, context);
    // The listed "../../evil" lands under its last part, as t/evil.
    EXPECT_EQ(ReadFile(Drawer() + "/t/evil"), "E");
    for (const auto& item : std::filesystem::recursive_directory_iterator(temp_.path())) {
        const std::string path = item.path().string();
        // The served tree, the command log and the listing file are the only paths allowed outside
        // the drawer.
        if (path.starts_with(Root()) || path.starts_with(temp_ / "commands") || path.starts_with(temp_ / "listing"))
            continue;
        EXPECT_TRUE(path == Drawer() || path.starts_with(Drawer() + "/")) << path;
    }
    // The remote path goes to the server as listed; only local names are confined to the drawer.
    EXPECT_NE(std::find(Commands().begin(), Commands().end(), "CWD /t/../../escape"), Commands().end());
}

}  // namespace
}  // namespace vorlix
