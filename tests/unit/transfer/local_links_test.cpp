// Symbolic links in the local drawer of a download: one leading out of the
// drawer is never written through in quiet mode and only on the user's
// word otherwise, for a file and for a directory of a tree; one leading
// inside the drawer is written through as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "BatchFixture.h"
#include "transfer/Downloads.h"

namespace vorlix {
namespace {

using test::ReadFile;
using test::TaggedList;

class LocalLinksTest : public test::BatchFixture {
protected:
    void SetUp() override {
        BatchFixture::SetUp();
        std::filesystem::create_directories(Outside());
    }
    std::string Outside() const { return temp_ / "outside"; }
    bool Logged(const std::string& line) const {
        return std::find(log.Lines().begin(), log.Lines().end(), line) != log.Lines().end();
    }
};

struct Answer {
    const char* name;
    bool quiet;
    int answer;  // to the link question
    bool written;
};
constexpr Answer kAnswers[] = {
    {"quiet mode", true, 1, false},
    {"Write through it", false, 1, true},
    {"Skip it", false, 0, false},
};

const std::string kQuestion = " outside the download drawer.\nWrite through it?";

// The link leads to a file not there yet, which the download would create.
TEST_F(LocalLinksTest, AFileLinkOutOfTheDrawerIsWrittenThroughOnlyOnTheUsersWord) {
    RemoteFile("f", "new");
    RemoteFile("g", "G");
    Serve();
    const std::string link = Drawer() + "/f";
    const std::string target = Outside() + "/f";
    std::filesystem::create_symlink(target, link);
    for (const Answer& a : kAnswers) {
        SCOPED_TRACE(a.name);
        std::filesystem::remove(target);
        std::filesystem::remove(Drawer() + "/g");
        asked.clear();
        log.Clear();
        context.quiet = a.quiet;
        answers = {a.answer};
        auto list = TaggedList({{"f"}, {"g"}});
        EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), a.written ? BATCH_DONE : BATCH_FAILED);
        EXPECT_EQ(std::filesystem::exists(target), a.written);
        if (a.written) {
            EXPECT_EQ(ReadFile(target), "new");
        }
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link itself stays";
        EXPECT_EQ(ReadFile(Drawer() + "/g"), "G") << "the batch goes on";
        if (a.quiet) {
            EXPECT_TRUE(asked.empty());
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].body, link + " is a link to " + target + "," + kQuestion);
            EXPECT_EQ(asked[0].buttons, "Write through it|Skip it");
        }
        EXPECT_EQ(Logged(link + " is a link to " + target + ", outside the download drawer; it is skipped."),
                  !a.written);
    }
}

// A directory of the tree is a link to a directory outside the drawer.
TEST_F(LocalLinksTest, ATreeDescendsThroughADirectoryLinkOutOfTheDrawerOnlyOnTheUsersWord) {
    RemoteFile("t/sub/x", "X");
    RemoteFile("t/other/y", "Y");
    RemoteFile("t/z", "Z");
    Serve();
    std::filesystem::create_directories(Drawer() + "/t");
    const std::string link = Drawer() + "/t/sub";
    std::filesystem::create_directory_symlink(Outside(), link);
    mainWindowOpen = true;
    for (const Answer& a : kAnswers) {
        SCOPED_TRACE(a.name);
        std::filesystem::remove(Outside() + "/x");
        std::filesystem::remove_all(Drawer() + "/t/other");
        std::filesystem::remove(Drawer() + "/t/z");
        asked.clear();
        log.Clear();
        context.quiet = a.quiet;
        answers = {1, a.answer};
        auto list = TaggedList({{"t", MODE_DIRECTORY}});
        EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), a.written ? BATCH_DONE : BATCH_FAILED);
        EXPECT_EQ(std::filesystem::exists(Outside() + "/x"), a.written);
        EXPECT_EQ(ReadFile(Drawer() + "/t/z"), "Z");
        EXPECT_EQ(ReadFile(Drawer() + "/t/other/y"), "Y") << "the rest of the tree comes";
        ASSERT_EQ(asked.size(), a.quiet ? 1u : 2u) << "the tree question, then the link question";
        if (!a.quiet) {
            EXPECT_EQ(asked[1].body, link + " is a link to " + Outside() + "," + kQuestion);
        }
        EXPECT_EQ(Logged(link + " is a link to " + Outside() + ", outside the download drawer; it is skipped."),
                  !a.written);
    }
}

// Links inside the drawer: a file link to a file not there yet, a tree's
// directory link to another directory of the drawer.
TEST_F(LocalLinksTest, LinksLeadingInsideTheDrawerAreWrittenThroughWithoutAQuestion) {
    RemoteFile("f", "F");
    RemoteFile("t/sub/x", "X");
    Serve();
    std::filesystem::create_directories(Drawer() + "/keep");
    std::filesystem::create_directories(Drawer() + "/t");
    std::filesystem::create_symlink("keep/f", Drawer() + "/f");
    std::filesystem::create_directory_symlink("../keep", Drawer() + "/t/sub");
    mainWindowOpen = true;
    answers = {1};
    auto list = TaggedList({{"f"}, {"t", MODE_DIRECTORY}});
    EXPECT_EQ(DownloadEntries(*list, nullptr, 0, context), BATCH_DONE);
    EXPECT_EQ(ReadFile(Drawer() + "/keep/f"), "F");
    EXPECT_EQ(ReadFile(Drawer() + "/keep/x"), "X");
    EXPECT_EQ(asked.size(), 1u) << "only the tree question";
}

}  // namespace
}  // namespace vorlix
