/*
 * Checks the AmigaDOS path helpers with case tables: joining a drawer and a name, splitting a path
 * into drawer and file, and taking a safe local name from a remote one. AmigaDOS names with a
 * device before ':' and Linux paths starting with '/' are mixed on purpose. Each failing row
 * prints its inputs.
 */
#include <gtest/gtest.h>

#include "platform/AmigaPath.h"

namespace vorlix {
namespace {

// A '/' is added only when the drawer ends in neither ':' nor '/' and is not empty. Each leading
// '/' of the name removes one component. For example, "Work:a/b" + "//c" loses b, then a, and
// leaves "Work:c", while "Work:a" + "//c" runs out after a, so the second '/' stays and gives
// "Work:/c".
TEST(AmigaPath, AddPartJoinsTheAmigaDosWay) {
    struct Case {
        const char* dir;
        const char* file;
        const char* joined;
    };
    const Case cases[] = {
        {"RAM:", "x", "RAM:x"},
        {"Work:dir", "file", "Work:dir/file"},
        {"Work:dir/", "file", "Work:dir/file"},
        {"dir", "file", "dir/file"},
        {"", "file", "file"},
        {"Work:dir", "", "Work:dir"},
        {"Work:a/b", "c/d", "Work:a/b/c/d"},
        // an absolute AmigaDOS name replaces the drawer
        {"Work:dir", "RAM:x", "RAM:x"},
        {"/home/me", "T:x", "T:x"},
        // leading '/' steps to the parent
        {"Work:a/b", "/c", "Work:a/c"},
        {"Work:a/b", "//c", "Work:c"},
        {"Work:a/b/", "/c", "Work:a/c"},
        {"Work:a", "/c", "Work:c"},
        {"Work:a/b", "/", "Work:a"},
        {"a/b", "//c", "c"},
        // nothing left to step out of: the '/' stays
        {"Work:", "/c", "Work:/c"},
        {"Work:a", "//c", "Work:/c"},
        // Linux paths on the left
        {"/home/me", "file", "/home/me/file"},
        {"/home/me/", "file", "/home/me/file"},
        {"/", "file", "/file"},
        {"/home/me", "/etc/x", "/etc/x"},
        {"/home/me", "", "/home/me"},
        {"/home/me", "sub/file", "/home/me/sub/file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddPart(c.dir, c.file), c.joined) << '"' << c.dir << "\" + \"" << c.file << '"';
    }
}

// The size counts the terminator. "RAM:abc" is 7 characters plus 1, which is 8 and fits. Adding
// "d" would make "RAM:abc/d", which needs 10, so the call fails and leaves dir untouched, as a
// size of 0 does.
TEST(AmigaPath, AddPartIntoABufferNeverCutsThePath) {
    std::string dir = "RAM:";
    EXPECT_TRUE(AddPart(dir, "abc", 8));  // "RAM:abc" and the terminator
    EXPECT_EQ(dir, "RAM:abc");
    EXPECT_FALSE(AddPart(dir, "d", 8));
    EXPECT_EQ(dir, "RAM:abc");
    EXPECT_FALSE(AddPart(dir, "x", 0));
    EXPECT_EQ(dir, "RAM:abc");
}

// The split is at the last '/' or ':'. A device keeps its ':' ("Work:b.txt" gives "Work:"), a
// trailing '/' is dropped from the drawer ("a/b/" gives "a/b"), and only the lone root keeps its
// "/".
TEST(AmigaPath, FilePartAndPathPart) {
    struct Case {
        const char* path;
        const char* file;
        const char* drawer;
    };
    const Case cases[] = {
        {"Work:a/b.txt", "b.txt", "Work:a"},
        {"Work:b.txt", "b.txt", "Work:"},
        {"RAM:", "", "RAM:"},
        {"b.txt", "b.txt", ""},
        {"a/b/", "", "a/b"},
        {"/pub/aminet/x.lha", "x.lha", "/pub/aminet"},
        {"/x", "x", "/"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilePart(c.path), c.file) << c.path;
        EXPECT_EQ(PathPart(c.path), c.drawer) << c.path;
    }
}

// The last component is taken after any '/' or ':', but not after '\\'. Empty, "." and ".." give
// nullopt, while "..." and dot files are kept.
TEST(AmigaPath, LocalNamesAreFinalComponentsButNeverDotsOrEmpty) {
    struct Case {
        const char* remote;
        std::optional<std::string> local;
    };
    const Case cases[] = {
        {"readme.txt", "readme.txt"},
        {"/pub/readme.txt", "readme.txt"},
        {"../../.bashrc", ".bashrc"},
        {"dev:null", "null"},
        {"C:\\x", "\\x"},
        {".profile", ".profile"},
        {"...", "..."},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"/pub/..", std::nullopt},
        {"dir/.", std::nullopt},
        {"Work:..", std::nullopt},
        {"", std::nullopt},
        {"dir/", std::nullopt},
        {"RAM:", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalNameFromRemote(c.remote), c.local) << '"' << c.remote << '"';
    }
}

}  // namespace
}  // namespace vorlix
