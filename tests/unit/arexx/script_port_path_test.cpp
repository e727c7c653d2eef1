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
    EXPECT_EQ(ScriptPortDirectory(), dir.runtimeDir() + "/vorlix");

    const std::string fallback = "/tmp/vorlix-" + std::to_string(geteuid());
    setenv("XDG_RUNTIME_DIR", "relative/dir", 1);
    EXPECT_EQ(ScriptPortDirectory(), fallback);
    setenv("XDG_RUNTIME_DIR", "", 1);
    EXPECT_EQ(ScriptPortDirectory(), fallback);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(ScriptPortDirectory(), fallback);
}

TEST(ScriptPortPath, DirectorySafetyByOwnerModeAndType) {
    const uid_t me = 1000;
    struct Case {
        const char* what;
        mode_t mode;
        uid_t owner;
        bool safe;
    };
    const Case cases[] = {
        {"private directory", S_IFDIR | 0700, me, true},
        {"owner without write", S_IFDIR | 0500, me, true},
        {"another user's", S_IFDIR | 0700, me + 1, false},
        {"root's", S_IFDIR | 0700, 0, false},
        {"group readable", S_IFDIR | 0740, me, false},
        {"group writable", S_IFDIR | 0720, me, false},
        {"others may enter", S_IFDIR | 0701, me, false},
        {"world writable sticky", S_IFDIR | 01777, me, false},
        {"symbolic link", S_IFLNK | 0700, me, false},
        {"regular file", S_IFREG | 0700, me, false},
    };
    for (const auto& c : cases) {
        struct stat st {};
        st.st_mode = c.mode;
        st.st_uid = c.owner;
        EXPECT_EQ(ScriptDirectoryIsSafe(st, me), c.safe) << c.what;
    }
}

TEST(ScriptPortPath, CreatesPrivateDirectory) {
    test::ScriptTestDir dir;
    const mode_t oldMask = umask(0777);  // even a hostile umask leaves it usable
    const bool made = PrepareScriptPortDirectory(dir.portDir());
    umask(oldMask);
    ASSERT_TRUE(made);
    struct stat st {};
    ASSERT_EQ(lstat(dir.portDir().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // A second run finds it and accepts it.
    EXPECT_TRUE(PrepareScriptPortDirectory(dir.portDir()));
    EXPECT_TRUE(ScriptPortDirectoryUsable(dir.portDir()));
}

TEST(ScriptPortPath, RefusesOpenDirectoryAndLink) {
    test::ScriptTestDir dir;
    ASSERT_EQ(mkdir(dir.portDir().c_str(), 0700), 0);
    ASSERT_EQ(chmod(dir.portDir().c_str(), 0755), 0);
    EXPECT_FALSE(PrepareScriptPortDirectory(dir.portDir()));
    EXPECT_FALSE(ScriptPortDirectoryUsable(dir.portDir()));

    // A link to a private directory of ours is still refused: the link
    // could be changed to point elsewhere.
    const std::string target = dir.runtimeDir() + "/real";
    const std::string link = dir.runtimeDir() + "/link";
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_FALSE(PrepareScriptPortDirectory(link));

    EXPECT_FALSE(PrepareScriptPortDirectory(dir.runtimeDir() + "/missing/parent"));
    EXPECT_FALSE(ScriptPortDirectoryUsable(dir.runtimeDir() + "/missing"));
}

TEST(ScriptPortPath, PortNamesStayInTheDirectory) {
    for (const auto& good : {"VORLIX"s, "VORLIX.1"s, "X..1"s, "..."s, "my port"s}) {
        EXPECT_TRUE(IsSafeScriptPortName(good)) << good;
    }
    for (const auto& bad : {""s, "."s, ".."s, "../VORLIX"s, "a/b"s, "/abs"s, "nul\0x"s}) {
        EXPECT_FALSE(IsSafeScriptPortName(bad)) << bad;
    }
}

TEST(ScriptPortPath, SocketPathMustFitAnAddress) {
    EXPECT_EQ(ScriptPortSocketPath("/run/user/1000/vorlix", "VORLIX"), "/run/user/1000/vorlix/VORLIX");
    const std::string dir(90, 'd');
    EXPECT_TRUE(ScriptPortSocketPath("/" + dir, std::string(15, 'n')));   // 107 bytes
    EXPECT_FALSE(ScriptPortSocketPath("/" + dir, std::string(16, 'n')));  // 108: no room for NUL
}

TEST(ScriptPortPath, PeerCredentialsDecideTheUser) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    EXPECT_TRUE(ScriptPeerIsUser(fds[0], geteuid()));
    EXPECT_FALSE(ScriptPeerIsUser(fds[0], geteuid() + 1));
    EXPECT_FALSE(ScriptPeerIsUser(fds[1], geteuid() == 0 ? 1 : 0));
    close(fds[0]);
    close(fds[1]);
    EXPECT_FALSE(ScriptPeerIsUser(-1, geteuid()));
}

}  // namespace
}  // namespace vorlix
