// Tree downloads from servers whose directories never end or lead back, and
// trees with a directory whose local path cannot be made: only that
// directory is passed over, with a log line naming it; the rest of the
// tree, its queued sibling directories and the rest of the batch come, and
// the batch fails as it did not fetch everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "BatchFixture.h"
#include "ftp/ControlConnection.h"
#include "ftp/RemoteSession.h"
#include "transfer/Downloads.h"

namespace vorlix {
namespace {

using test::ReadFile;
using test::TaggedList;

class TreeLimitsTest : public test::BatchFixture {
protected:
    bool Logged(const std::string& line) const {
        return std::find(log.Lines().begin(), log.Lines().end(), line) != log.Lines().end();
    }
};

std::string Repeat(const std::string& part, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += part;
    return s;
}

// /t holds the file f and the directory a; every directory below /t is /t
// again on the server. When its PWD says so the loop is found at once;
// when it answers with the path asked for, nothing tells the loop from a
// deep tree, and the depth bound ends it.
TEST_F(TreeLimitsTest, ADirectoryLeadingBackIsSkippedAndTheRestOfTheBatchComes) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int levels;  // directories of t fetched, t itself included
        std::string skipped;
    };
    const std::string deepest = "/t" + Repeat("/a", kMaxTreeDepth);
    const std::vector<Case> cases = {
        {"PWD resolves the link", {"--loop-dir", "/t"}, 1,
         "/t/a leads back to /t, which is being fetched; the directory is skipped."},
        {"PWD hides the loop", {"--loop-dir", "/t", "--logical-pwd"}, kMaxTreeDepth,
         deepest + " lies more than 64 directories deep; the directory is skipped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Drawer());
        std::filesystem::create_directories(Drawer());
        std::filesystem::create_directories(Root() + "/t/a");
        RemoteFile("t/f", "F");
        RemoteFile("s/g", "G");
        RemoteFile("other", "O");
        Serve(c.options);
        mainWindowOpen = true;
        context.quiet = true;
        answers = {1, 1};
        log.Clear();
        auto list = TaggedList({{"t", MODE_DIRECTORY}, {"s", MODE_DIRECTORY}, {"other"}});
        EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), BATCH_FAILED) << "the tree did not come whole";
        EXPECT_TRUE(Logged(c.skipped)) << c.skipped;
        std::string dir = Drawer() + "/t";
        for (int level = 1; level <= c.levels; ++level, dir += "/a") EXPECT_EQ(ReadFile(dir + "/f"), "F") << dir;
        EXPECT_FALSE(std::filesystem::exists(dir)) << "the skipped directory is not made";
        EXPECT_EQ(ReadFile(Drawer() + "/s/g"), "G") << "the next tree comes";
        EXPECT_EQ(ReadFile(Drawer() + "/other"), "O") << "the next file comes";
        EXPECT_TRUE(errors.empty());
        TearDown();
        SetUp();
    }
}

// A directory name that leads back on any server: an absolute path or one
// climbing out names a directory being fetched.
TEST_F(TreeLimitsTest, ANameLeadingBackToADirectoryBeingFetchedIsSkipped) {
    RemoteFile("t/f", "F");
    const std::string listing = temp_.Write("listing",
                                            "drwxr-xr-x 2 u g 4096 Jan  1 12:00 /t\r\n"
                                            "drwxr-xr-x 2 u g 4096 Jan  1 12:00 x/../../t\r\n"
                                            "-rw-r--r-- 1 u g 1 Jan  1 12:00 f\r\n");
    Serve({"--listing", listing});
    mainWindowOpen = true;
    context.quiet = true;
    answers = {1};
    auto list = TaggedList({{"t", MODE_DIRECTORY}});
    EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), BATCH_FAILED);
    EXPECT_EQ(ReadFile(Drawer() + "/t/f"), "F");
    EXPECT_TRUE(Logged("/t leads back to /t, which is being fetched; the directory is skipped."));
    EXPECT_TRUE(Logged("/t/x/../../t leads back to /t, which is being fetched; the directory is skipped."));
    EXPECT_FALSE(std::filesystem::exists(Drawer() + "/t/t"));
}

// The local drawer is deep enough that one subdirectory's local path no
// longer fits while its siblings' do.
TEST_F(TreeLimitsTest, ADirectoryWhoseLocalPathIsTooLongIsSkippedAndItsSiblingsCome) {
    std::string drawer = Drawer();
    while (drawer.size() < 1800) drawer += "/" + std::string(200, 'd');
    std::filesystem::create_directories(drawer);
    context.localDir = drawer;
    const std::string longName = "a" + std::string(240, 'l');
    ASSERT_GT(drawer.size() + 3 + longName.size(), 2047u);
    RemoteFile("t/" + longName + "/x", "X");
    RemoteFile("t/b/y", "Y");
    RemoteFile("t/c/z", "Z");
    RemoteFile("t/f", "F");
    Serve();
    mainWindowOpen = true;
    context.quiet = true;
    answers = {1};
    auto list = TaggedList({{"t", MODE_DIRECTORY}});
    EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), BATCH_FAILED);
    EXPECT_EQ(ReadFile(drawer + "/t/f"), "F");
    EXPECT_EQ(ReadFile(drawer + "/t/b/y"), "Y");
    EXPECT_EQ(ReadFile(drawer + "/t/c/z"), "Z") << "the sibling queued after the skipped one comes";
    EXPECT_TRUE(Logged("The path of directory /t/" + longName + " is too long; the directory is skipped."));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace vorlix
