/*
 * Tests the rules for where the scripting port's socket lives and whether it may be used: the
 * directory chosen from XDG_RUNTIME_DIR or a per-user /tmp fallback, the verdict on a directory's
 * owner, mode and type, creating and re-checking that directory, which port names stay inside it,
 * how long the socket path may get, and reading the peer's user from a connected socket.
 * ScriptDirectoryProblem is tested on hand-built stat records; the rest runs on real files under a
 * ScriptTestDir.
 */
#include "arexx/ScriptPortPath.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ScriptTestDir.h"

namespace vorlix {
namespace {

using namespace std::string_literals;

TEST(ScriptPortPath, DirectoryFollowsRuntimeDir) {
    test::ScriptTestDir dir;
    // The test object points XDG_RUNTIME_DIR at its own folder, and the port directory is that
    // folder plus /vorlix.
    EXPECT_EQ(ScriptPortDirectory(), dir.runtimeDir() + "/vorlix");

    // A relative, empty or unset XDG_RUNTIME_DIR all give /tmp/vorlix-<effective uid>. The test
    // object's destructor restores the variable afterwards.
    const std::string fallback = "/tmp/vorlix-" + std::to_string(geteuid());
    setenv("XDG_RUNTIME_DIR", "relative/dir", 1);
    EXPECT_EQ(ScriptPortDirectory(), fallback);
    setenv("XDG_RUNTIME_DIR", "", 1);
    EXPECT_EQ(ScriptPortDirectory(), fallback);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(ScriptPortDirectory(), fallback);
}

TEST(ScriptPortPath, DirectorySafetyByOwnerModeAndType) {
    // The user id is passed in, so a fixed 1000 works whatever user runs the test.
    const uid_t me = 1000;
    struct Case {
        const char* what;
        mode_t mode;
        uid_t owner;
        const char* problem;  // "" when safe
    };
    // The mode in a message is four octal digits, so the sticky bit shows as 1777. Any group or
    // other bit is refused, while an owner lacking write (0500) is still accepted.
    const Case cases[] = {
        {"private directory", S_IFDIR | 0700, me, ""},
        {"owner without write", S_IFDIR | 0500, me, ""},
        {"another user's", S_IFDIR | 0700, me + 1, "it belongs to user 1001"},
        {"root's", S_IFDIR | 0700, 0, "it belongs to user 0"},
        {"group readable", S_IFDIR | 0740, me, "other users have access to it (mode 0740)"},
        {"group writable", S_IFDIR | 0720, me, "other users have access to it (mode 0720)"},
        {"others may enter", S_IFDIR | 0701, me, "other users have access to it (mode 0701)"},
        {"world writable sticky", S_IFDIR | 01777, me, "other users have access to it (mode 1777)"},
        {"symbolic link", S_IFLNK | 0700, me, "it is a symbolic link"},
        {"regular file", S_IFREG | 0700, me, "it is not a folder"},
    };
    for (const auto& c : cases) {
        // Only the mode and owner are filled; every other field stays zero.
        struct stat st {};
        st.st_mode = c.mode;
        st.st_uid = c.owner;
        EXPECT_EQ(ScriptDirectoryProblem(st, me), c.problem) << c.what;
    }
}

TEST(ScriptPortPath, CreatesPrivateDirectory) {
    test::ScriptTestDir dir;
    // Under umask 0777 a mkdir with 0700 would give mode 0000, yet the check below expects 0700.
    const mode_t oldMask = umask(0777);  // even a hostile umask leaves it usable
    std::string problem;
    const bool made = PrepareScriptPortDirectory(dir.portDir(), problem);
    // The mask is restored before any assertion can end the test.
    umask(oldMask);
    ASSERT_TRUE(made) << problem;
    struct stat st {};
    ASSERT_EQ(lstat(dir.portDir().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // A second run finds it and accepts it.
    EXPECT_TRUE(PrepareScriptPortDirectory(dir.portDir(), problem));
    EXPECT_TRUE(ScriptPortDirectoryUsable(dir.portDir(), problem));
}

TEST(ScriptPortPath, RefusesOpenDirectoryAndLink) {
    test::ScriptTestDir dir;
    ASSERT_EQ(mkdir(dir.portDir().c_str(), 0700), 0);
    // chmod after mkdir sets 0755 exactly, whatever the umask removed.
    ASSERT_EQ(chmod(dir.portDir().c_str(), 0755), 0);
    std::string problem;
    EXPECT_FALSE(PrepareScriptPortDirectory(dir.portDir(), problem));
    EXPECT_EQ(problem, "other users have access to it (mode 0755)");
    // The problem text is cleared so the second check must write its own.
    problem.clear();
    EXPECT_FALSE(ScriptPortDirectoryUsable(dir.portDir(), problem));
    EXPECT_EQ(problem, "other users have access to it (mode 0755)");

    // A link to a private directory of ours is still refused: the link
    // could be changed to point elsewhere.
    const std::string target = dir.runtimeDir() + "/real";
    const std::string link = dir.runtimeDir() + "/link";
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_FALSE(PrepareScriptPortDirectory(link, problem));
    EXPECT_EQ(problem, "it is a symbolic link");

    // Only the last component is created: with the parent missing the message is "cannot create
    // it: " plus the system's error text.
    EXPECT_FALSE(PrepareScriptPortDirectory(dir.runtimeDir() + "/missing/parent", problem));
    EXPECT_EQ(problem, "cannot create it: No such file or directory");
    // The usability check reports the bare error text, without the prefix.
    EXPECT_FALSE(ScriptPortDirectoryUsable(dir.runtimeDir() + "/missing", problem));
    EXPECT_EQ(problem, "No such file or directory");
}

TEST(ScriptPortPath, PortNamesStayInTheDirectory) {
    // Dots are allowed anywhere except as the whole name, so "X..1" and "..." pass while "." and
    // ".." do not; a slash or a NUL anywhere fails.
    for (const auto& good : {"VORLIX"s, "VORLIX.1"s, "X..1"s, "..."s, "my port"s}) {
        EXPECT_TRUE(IsSafeScriptPortName(good)) << good;
    }
    for (const auto& bad : {""s, "."s, ".."s, "../VORLIX"s, "a/b"s, "/abs"s, "nul\0x"s}) {
        EXPECT_FALSE(IsSafeScriptPortName(bad)) << bad;
    }
}

TEST(ScriptPortPath, SocketPathMustFitAnAddress) {
    EXPECT_EQ(ScriptPortSocketPath("/run/user/1000/vorlix", "VORLIX"), "/run/user/1000/vorlix/VORLIX");
    // The path is directory, slash and name: 1 + 90 + 1 + 15 = 107 bytes fits a sun_path with its
    // NUL; one more name byte makes 108 and is refused.
    const std::string dir(90, 'd');
    EXPECT_TRUE(ScriptPortSocketPath("/" + dir, std::string(15, 'n')));   // 107 bytes
    EXPECT_FALSE(ScriptPortSocketPath("/" + dir, std::string(16, 'n')));  // 108: no room for NUL
}

TEST(ScriptPortPath, PeerCredentialsDecideTheUser) {
    int fds[2];
    // Both ends belong to this process, so the peer's user is our effective uid.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    EXPECT_TRUE(ScriptPeerIsUser(fds[0], geteuid()));
    EXPECT_FALSE(ScriptPeerIsUser(fds[0], geteuid() + 1));
    // The other end is checked against 1, or 0 when running as root, so the uid given is never our
    // own.
    EXPECT_FALSE(ScriptPeerIsUser(fds[1], geteuid() == 0 ? 1 : 0));
    close(fds[0]);
    close(fds[1]);
    // An invalid descriptor is never taken as the user.
    EXPECT_FALSE(ScriptPeerIsUser(-1, geteuid()));
}

}  // namespace
}  // namespace vorlix
