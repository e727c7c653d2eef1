/*
 * Checks how names before ':' resolve to host directories: built-in assigns, VORLIX_ASSIGN_
 * overrides and additions, XDG variables, and the helpers for configuration, download and private
 * temporary directories. Each test gets a fresh temporary home and a scoped environment, so
 * results depend only on what the test sets. Resolution returns nullopt for unknown assigns and
 * for a temporary directory that is not private.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "BuildInfo.h"
#include "platform/Assign.h"
#include "ScopedEnvironment.h"
#include "TempDirectory.h"

namespace vorlix {
namespace {

using test::ScopedEnvironment;
using test::TempDir;

class AssignTest : public ::testing::Test {
protected:
    // Every override these tests use is cleared, and HOME and the XDG directories point into the
    // temporary home. XDG_DOWNLOAD_DIR is removed so the default download directory applies.
    void SetUp() override {
        for (const char* name : {"PROGDIR", "ENVARC", "T", "RAM", "SYS", "TBIMAGES", "WORK"}) {
            environment.Unset(std::string("VORLIX_ASSIGN_") + name);
        }
        environment.Set("HOME", home.path());
        environment.Set("XDG_CONFIG_HOME", home / "config");
        environment.Set("XDG_RUNTIME_DIR", home / "run");
        environment.Unset("XDG_DOWNLOAD_DIR");
        // The runtime directory must exist, because T: is placed under XDG_RUNTIME_DIR.
        std::filesystem::create_directory(home / "run");
    }

    TempDir home;
    ScopedEnvironment environment;
};

// lstat reports a symlink's own mode rather than its target's. The mask keeps only permission and
// special bits, and a missing path reads as 0.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Assign names ignore case. Each '/' right after an assign becomes "..", for example "ENVARC:a//b"
// gives config/a/../b. A path with no ':', or with a '/' before its ':', passes through unchanged.
// Unknown names, names with a space and an empty name give nullopt.
TEST_F(AssignTest, PathsResolveThroughTheAssigns) {
    std::string config = home / "config/vorlix";
    struct Case {
        const char* path;
        std::optional<std::string> resolved;
    };
    const Case cases[] = {
        {"ENVARC:Vorlix.xml", config + "/Vorlix.xml"},
        {"envarc:Vorlix.xml", config + "/Vorlix.xml"},
        {"ENVARC:", config},
        {"PROGDIR:Images/Vorlix.png", std::string(VORLIX_BUILD_DATA_DIR) + "/Images/Vorlix.png"},
        {"RAM:file", home / "Downloads/file"},
        {"SYS:Utilities/MultiView", "/Utilities/MultiView"},
        {"ENVARC:a//b", config + "/a/../b"},
        {"ENVARC:/x", config + "/../x"},
        {"/etc/hosts", "/etc/hosts"},
        {"Vorlix.xml", "Vorlix.xml"},
        {"dir/a:b", "dir/a:b"},  // a ':' after a '/' is no assign
        {"Work:file", std::nullopt},
        {"TBImages:connect", std::nullopt},
        {"My Disk:file", std::nullopt},
        {":file", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolvePath(c.path), c.resolved) << c.path;
    }
    // For settings, PROGDIR means the configuration directory, not the build data directory used
    // above.
    EXPECT_EQ(ResolveSettingsPath("PROGDIR:Vorlix.xml"), config + "/Vorlix.xml");
    EXPECT_EQ(AssignDirectory("PROGDIR", ProgDirUse::Settings), config);
}

TEST_F(AssignTest, EnvironmentOverridesAndAddsAssigns) {
    // The trailing '/' is dropped, so no "//" appears in the results below.
    environment.Set("VORLIX_ASSIGN_PROGDIR", "/opt/progdir/");
    environment.Set("VORLIX_ASSIGN_WORK", "/srv/work");
    environment.Set("VORLIX_ASSIGN_RAM", home / "ram");
    EXPECT_EQ(ResolvePath("PROGDIR:locale/de/LC_MESSAGES/vorlix.mo"), "/opt/progdir/locale/de/LC_MESSAGES/vorlix.mo");
    // The override applies to settings use of PROGDIR too.
    EXPECT_EQ(ResolveSettingsPath("PROGDIR:Vorlix.xml"), "/opt/progdir/Vorlix.xml");
    EXPECT_EQ(ResolvePath("work:docs/a.txt"), "/srv/work/docs/a.txt");
    EXPECT_EQ(ResolvePath("RAM:x"), home / "ram/x");
}

TEST_F(AssignTest, ConfigHomeMustBeAbsolute) {
    // A relative XDG_CONFIG_HOME is ignored just as an unset one is, and both fall back to
    // HOME/.config/vorlix.
    environment.Set("XDG_CONFIG_HOME", "relative/dir");
    EXPECT_EQ(ConfigDirectory(), home / ".config/vorlix");
    environment.Unset("XDG_CONFIG_HOME");
    EXPECT_EQ(ResolvePath("ENVARC:x"), home / ".config/vorlix/x");
}

// GLib reads user-dirs.dirs once a process, so each case asks only once
// (ctest runs every test in a process of its own).
TEST_F(AssignTest, DownloadDirectoryDefaultsToDownloadsInHome) {
    EXPECT_EQ(DownloadDirectory(), home / "Downloads");
}

TEST_F(AssignTest, DownloadDirectoryFromUserDirs) {
    // "$HOME" in the file expands to the test's home, and the non-ASCII name comes through
    // unchanged.
    home.Write("config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Hämtningar\"\n");
    EXPECT_EQ(DownloadDirectory(), home / "Hämtningar");
}

TEST_F(AssignTest, DownloadDirectoryIgnoresAFifoInPlaceOfUserDirs) {
    // mkdir must succeed here because SetUp creates no config directory.
    ASSERT_EQ(mkdir((home / "config").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((home / "config/user-dirs.dirs").c_str(), 0600), 0);
    EXPECT_EQ(DownloadDirectory(), home / "Downloads");  // and does not hang
}

TEST_F(AssignTest, DownloadDirectoryFromTheEnvironmentComesFirst) {
    home.Write("config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Hämtningar\"\n");
    environment.Set("XDG_DOWNLOAD_DIR", "/data/dl/");
    // The variable beats user-dirs.dirs and loses its trailing '/'.
    EXPECT_EQ(DownloadDirectory(), "/data/dl");
}

TEST_F(AssignTest, TempDirectoryIsPrivateAndCreatedOnDemand) {
    std::string expected = home / "run/vorlix-tmp";
    // Resolving T: creates the directory with mode 0700.
    EXPECT_EQ(ResolvePath("T:aminet-motd"), expected + "/aminet-motd");
    EXPECT_EQ(ModeOf(expected), 0700u);

    environment.Unset("XDG_RUNTIME_DIR");
    environment.Set("TMPDIR", home / "tmp");
    std::filesystem::create_directory(home / "tmp");
    // Without a runtime directory, the fallback goes under TMPDIR and carries the user id in its
    // name.
    std::string fallback = home / ("tmp/vorlix-tmp-" + std::to_string(getuid()));
    EXPECT_EQ(TempDirectory(), fallback);
    EXPECT_EQ(ModeOf(fallback), 0700u);
}

// Three things already sit at the temporary directory's place: a directory with mode 0755, a
// symlink to a 0700 directory, and a regular file. Each is refused and left as it is.
TEST_F(AssignTest, TempDirectoryRefusesWhatIsNotPrivate) {
    std::string shared = home / "run/vorlix-tmp";
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    // chmod sets exactly 0755, which the umask might have narrowed in mkdir.
    ASSERT_EQ(chmod(shared.c_str(), 0755), 0);
    EXPECT_EQ(TempDirectory(), std::nullopt);
    EXPECT_EQ(ResolvePath("T:x"), std::nullopt);
    EXPECT_EQ(ModeOf(shared), 0755u);  // left as it was

    ASSERT_EQ(rmdir(shared.c_str()), 0);
    std::filesystem::create_directory(home / "elsewhere");
    chmod((home / "elsewhere").c_str(), 0700);
    ASSERT_EQ(symlink((home / "elsewhere").c_str(), shared.c_str()), 0);
    EXPECT_EQ(TempDirectory(), std::nullopt);

    ASSERT_EQ(unlink(shared.c_str()), 0);
    home.Write("run/vorlix-tmp", "a file");
    EXPECT_EQ(TempDirectory(), std::nullopt);
}

TEST_F(AssignTest, OverriddenTempDirectoryIsCreated) {
    // The missing parent "mine" is created along with "t".
    environment.Set("VORLIX_ASSIGN_T", home / "mine/t");
    EXPECT_EQ(ResolvePath("T:x"), home / "mine/t/x");
    EXPECT_TRUE(std::filesystem::is_directory(home / "mine/t"));
}

// Creating an existing directory succeeds again. A regular file, or a path beneath one, fails.
TEST_F(AssignTest, EnsureDirectoryMakesParents) {
    std::string deep = home / "a/b/c";
    EXPECT_TRUE(EnsureDirectory(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(EnsureDirectory(deep));
    home.Write("file", "x");
    EXPECT_FALSE(EnsureDirectory(home / "file"));
    EXPECT_FALSE(EnsureDirectory(home / "file/sub"));
}

}  // namespace
}  // namespace vorlix
