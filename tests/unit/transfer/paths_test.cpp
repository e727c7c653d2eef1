// Remote paths, readme names and where a download lands.
#include <gtest/gtest.h>

#include <filesystem>

#include "CapturedLog.h"
#include "ScopedEnvironment.h"
#include "TempDirectory.h"
#include "transfer/LocalTarget.h"
#include "transfer/RemotePath.h"

namespace vorlix {
namespace {

// Each case is parent, name and the expected join: an empty parent or "/" gives one leading slash,
// an absolute name replaces the parent, and a parent ending in ':' such as "DH0:" takes the name
// with no slash. A trailing slash on the parent is kept, so "/pub/" and "dir" give "/pub//dir".
TEST(RemotePathTest, JoinRemotePath) {
    struct Case {
        const char* parent;
        const char* name;
        const char* joined;
    };
    for (const Case& c : {Case{"/pub", "dir", "/pub/dir"}, Case{"/", "dir", "/dir"}, Case{"", "dir", "/dir"},
                          Case{"/pub", "/abs/dir", "/abs/dir"}, Case{"DH0:", "dir", "DH0:dir"},
                          Case{"/pub/", "dir", "/pub//dir"}}) {
        EXPECT_EQ(JoinRemotePath(c.parent, c.name), c.joined) << c.parent << " + " << c.name;
    }
}

// What tells a tree download that a directory leads back to one it lies in.
TEST(RemotePathTest, NormalizeRemotePath) {
    struct Case {
        const char* path;
        const char* normal;
    };
    // Empty and "." segments drop out, and ".." removes the segment before it but never climbs
    // past the root: "/pub/x/../../pub" goes to "/pub/x", then "/pub", then "/", then "/pub".
    // "..." is an ordinary name, and a path with a device colon such as "DH0:dir/../x" is returned
    // unchanged.
    for (const Case& c : {Case{"/pub/dir", "/pub/dir"}, Case{"/pub/./dir/", "/pub/dir"}, Case{"//pub///dir", "/pub/dir"},
                          Case{"/pub/a/../dir", "/pub/dir"}, Case{"/pub/x/../../pub", "/pub"},
                          Case{"/../../etc", "/etc"}, Case{"/", "/"}, Case{"/..", "/"}, Case{"/a/..", "/"},
                          Case{"/a/...", "/a/..."}, Case{"DH0:dir/../x", "DH0:dir/../x"}, Case{"", ""}}) {
        EXPECT_EQ(NormalizeRemotePath(c.path), c.normal) << c.path;
    }
}

TEST(RemotePathTest, ReadmeName) {
    struct Case {
        const char* name;
        int cut;
        const char* readme;
    };
    // The cut is the number of trailing characters taken off before ".readme" is added: cut 4
    // removes ".lha" from "game.lha". A cut of 0 or below removes nothing, and a cut of the whole
    // length or more (8 or 99 for this 8-character name) leaves only ".readme".
    for (const Case& c : {Case{"game.lha", 4, "game.readme"}, Case{"game.lha", 0, "game.lha.readme"},
                          Case{"game.lha", -3, "game.lha.readme"}, Case{"game.lha", 8, ".readme"},
                          Case{"game.lha", 99, ".readme"}, Case{"", 4, ".readme"}}) {
        EXPECT_EQ(ReadmeName(c.name, c.cut), c.readme) << c.name << " cut " << c.cut;
    }
}

// Each case gives a remote name, an optional target and the expected local path, with `local`
// standing in for the current download directory.
TEST(LocalTargetTest, TargetRules) {
    test::TempDir temp;
    std::filesystem::create_directories(temp / "local");
    std::filesystem::create_directories(temp / "existing");
    std::filesystem::create_directories(temp / "t");
    test::ScopedEnvironment environment;
    // "T:" in a target is resolved through this variable, so the target "T:" lands in temp/t.
    environment.Set("VORLIX_ASSIGN_T", temp / "t");
    const std::string local = temp / "local";
    struct Case {
        const char* name;
        std::optional<std::string> target;
        std::string path;
    };
    // With no target, only the last part of the remote name is kept. A target that ends in a slash
    // or names an existing directory gets that part appended, with a device prefix such as "DH0:"
    // dropped. A path that does not exist is used whole, and a bare name goes into the local
    // directory.
    const Case cases[] = {
        {"pub/dir/file.txt", std::nullopt, local + "/file.txt"},
        {"file.txt", "T:", temp / "t/file.txt"},
        {"DH0:file.txt", temp / "existing/", temp / "existing/file.txt"},
        {"file.txt", temp / "existing", temp / "existing/file.txt"},
        {"file.txt", temp / "other/new.txt", temp / "other/new.txt"},
        {"file.txt", "renamed.txt", local + "/renamed.txt"},
    };
    for (const Case& c : cases) {
        // An absent target is passed as a null pointer.
        const char* target = c.target ? c.target->c_str() : nullptr;
        EXPECT_EQ(DownloadTargetPath(c.name, target, local), c.path) << c.name << " to " << c.target.value_or("-");
    }
}

TEST(LocalTargetTest, APathThatDoesNotFitIsRefusedNotCut) {
    test::CapturedLog log;
    // "/tmp/" plus 2040 characters is 2045 characters before "/name.txt" is added, which is
    // expected to exceed what a local path may hold.
    const std::string drawer = "/tmp/" + std::string(2040, 'd');
    EXPECT_EQ(DownloadTargetPath("name.txt", nullptr, drawer), std::nullopt);
    // The 8-character "/tmp/abc" is refused at size 8, while the 7-character "/tmp/ab" fits, so
    // the size has to leave one byte beyond the text.
    EXPECT_EQ(LocalPathIn("/tmp", "abc", 8), std::nullopt);
    EXPECT_EQ(LocalPathIn("/tmp", "ab", 8), "/tmp/ab");
    // One log line is expected for each of the two refusals and none for the accepted path. Only
    // the first line's wording is checked.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "The local path for name.txt is too long; it is skipped.");
}

}  // namespace
}  // namespace vorlix
