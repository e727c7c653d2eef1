// Upload batches against the recording server: identical files, the
// question about a file the shown list already holds, Aminet's "new/", and
// a failed file ending the batch, the server's refusal after the data
// included.
#include <gtest/gtest.h>

#include <algorithm>

#include "BatchFixture.h"
#include "ftp/ControlConnection.h"
#include "ftp/Transfer.h"
#include "transfer/Downloads.h"
#include "transfer/Uploads.h"

namespace vorlix {
namespace {

using test::ReadFile;
using test::Row;
using test::TaggedList;

// Stored() lists, in the order sent, the name of each STOR command the recording server has seen,
// with the five-character "STOR " prefix cut off, so "STOR new/game.lha" gives "new/game.lha". The
// list spans every batch of a test.
class UploadTest : public test::BatchFixture {
protected:
    std::vector<std::string> Stored() const {
        std::vector<std::string> stored;
        for (const std::string& c : Commands())
            if (c.starts_with("STOR ")) stored.push_back(c.substr(5));
        return stored;
    }
};

TEST_F(UploadTest, FilesArriveByteIdenticalUnderTheirOwnOrTheGivenName) {
    // A 300000-byte file of random bytes shows that the content arrives unchanged, not only the
    // name.
    const std::string data = test::RandomBytes(300000, 7);
    const std::string a = LocalFile("a.bin", data);
    const std::string b = LocalFile("b.txt", "text\n");
    Serve();
    // Each row is {path, mode, size}; a local file's row carries size 0.
    auto list = TaggedList({{a, MODE_FILE, 0}});
    EXPECT_EQ(UploadFiles(*list, nullptr, 0, context), BATCH_DONE);
    EXPECT_TRUE(list->rows.empty()) << "the list is consumed";
    EXPECT_EQ(ReadFile(Root() + "/a.bin"), data);

    auto named = TaggedList({{b, MODE_FILE, 5}});
    // With a name given, the single file is stored under that name instead of its own.
    EXPECT_EQ(UploadFiles(*named, "renamed.txt", 0, context), BATCH_DONE);
    EXPECT_EQ(ReadFile(Root() + "/renamed.txt"), "text\n");
    // The first batch's STOR is still recorded, so both names appear in order.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"a.bin", "renamed.txt"}));
}

TEST_F(UploadTest, AFileTheShownListHoldsBringsUpTheQuestionInQuietModeToo) {
    const std::string a = LocalFile("a", "new a");
    const std::string b = LocalFile("b", "new b");
    const std::string c = LocalFile("c", "new c");
    Serve();
    auto shown = TaggedList({{"a", MODE_FILE, 3}, {"b", MODE_FILE, 3}, {"c", MODE_FILE, 3}});
    fileList = shown.get();
    context.quiet = true;

    // The answers follow the buttons: 0 is the last one, Cancel transfer, 1 is Overwrite and 2 is
    // Overwrite all. Here "a" is cancelled and "b" is overwritten. The question comes even though
    // context.quiet is set.
    answers = {0, 1};
    auto first = TaggedList({{a, MODE_FILE, 0}, {b, MODE_FILE, 0}});
    EXPECT_EQ(UploadFiles(*first, nullptr, 0, context), BATCH_DONE);
    ASSERT_EQ(asked.size(), 2u);
    // The row says 3 bytes, but the question reports 5 bytes, the size of the local file.
    EXPECT_EQ(asked[0].body,
              "File 'a' already exists.\nOld filesize is: 3 bytes (new 5 bytes).\n\nDo you want to replace it?");
    EXPECT_EQ(asked[0].buttons, "Overwrite|Overwrite all|Cancel transfer");
    EXPECT_EQ(Stored(), std::vector<std::string>{"b"}) << "cancel sends nothing";

    asked.clear();
    // A single answer of 2 covers both "a" and "c".
    answers = {2};
    auto all = TaggedList({{a, MODE_FILE, 0}, {c, MODE_FILE, 0}});
    EXPECT_EQ(UploadFiles(*all, nullptr, 0, context), BATCH_DONE);
    EXPECT_EQ(asked.size(), 1u) << "Overwrite all asks no more in that batch";
    EXPECT_EQ(ReadFile(Root() + "/c"), "new c");
}

// The user sorts the shown list while the question waits.
TEST_F(UploadTest, TheQuestionComesOnceForEachListedFileWhateverTheListsOrderBecomes) {
    const std::string a = LocalFile("a", "new a");
    Serve();
    auto shown = TaggedList({{"a", MODE_FILE, 3}, {"b", MODE_FILE, 3}});
    fileList = shown.get();
    // The shown list is reversed while the question is open. The file must still be asked about
    // once, not again at its new position.
    whileAsking = [&] { std::reverse(shown->rows.begin(), shown->rows.end()); };
    // A second answer is there in case a second question comes; the test expects only one.
    answers = {1, 1};
    auto list = TaggedList({{a, MODE_FILE, 0}});
    EXPECT_EQ(UploadFiles(*list, nullptr, 0, context), BATCH_DONE);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(ReadFile(Root() + "/a"), "new a");
}

// The server takes all of "a" and then answers 552.
TEST_F(UploadTest, AFileTheServerRefusesAfterItsDataFailsTheBatch) {
    const std::string a = LocalFile("a", test::RandomBytes(100000, 8));
    const std::string b = LocalFile("b", "b");
    Serve({"--store-reply", "552"});
    auto bare = TaggedList({{a, MODE_FILE, 0}});
    // With no main window open, UploadFiles returns the file's transfer result rather than a batch
    // code.
    EXPECT_EQ(UploadFiles(*bare, nullptr, 0, context), TransferResultCode(TransferResult::Failed))
        << "without a window: the transfer result";

    mainWindowOpen = true;
    context.quiet = true;
    auto windowed = TaggedList({{a, MODE_FILE, 0}, {b, MODE_FILE, 0}});
    EXPECT_EQ(UploadFiles(*windowed, nullptr, 0, context), BATCH_FAILED);
    EXPECT_EQ(failureWaits, 1) << "the window waits as after other failures";
    // The first "a" is from the batch without a window and the second from this one. "b" is never
    // sent because the refused "a" ends the batch.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"a", "a"})) << "the failed file ends the batch";
    // NOOP gets a 2xx answer, so the 552 reply was read and no reply is left waiting on the
    // connection.
    EXPECT_EQ(ClassDigit(connection.Command("NOOP")), 2) << "the connection is in step";
}

TEST_F(UploadTest, AminetUploadsGoToNew) {
    const std::string a = LocalFile("game.lha", "lha");
    std::filesystem::create_directories(Root() + "/new");
    Serve();
    context.aminetMode = true;
    auto list = TaggedList({{a, MODE_FILE, 0}});
    // In Aminet mode the given name "ignored" is dropped; the file goes into new/ under its own
    // name.
    EXPECT_EQ(UploadFiles(*list, "ignored", 0, context), BATCH_DONE);
    EXPECT_EQ(ReadFile(Root() + "/new/game.lha"), "lha");
    EXPECT_EQ(Stored(), std::vector<std::string>{"new/game.lha"});
}

TEST_F(UploadTest, AFailedFileEndsTheBatch) {
    const std::string missing = Drawer() + "/missing";
    const std::string b = LocalFile("b", "b");
    Serve();
    auto bare = TaggedList({{missing, MODE_FILE, 0}, {b, MODE_FILE, 0}});
    // A missing local file gives NotStarted, and no STOR is sent.
    EXPECT_EQ(UploadFiles(*bare, nullptr, 0, context), TransferResultCode(TransferResult::NotStarted))
        << "without a window: the transfer result";

    mainWindowOpen = true;
    context.quiet = true;
    auto windowed = TaggedList({{missing, MODE_FILE, 0}, {b, MODE_FILE, 0}});
    EXPECT_EQ(UploadFiles(*windowed, nullptr, 0, context), BATCH_FAILED);
    // This batch fails before the transfer window is shown.
    EXPECT_FALSE(windowShown);
    EXPECT_TRUE(Stored().empty());
}

}  // namespace
}  // namespace vorlix
