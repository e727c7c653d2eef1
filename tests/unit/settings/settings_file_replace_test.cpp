// The settings file is replaced whole or not at all: a killed save, a full
// disk and a failed write all leave a file that loads.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "settings_file_fixture.h"

namespace vorlix::test {
namespace {

// A list long enough that one save takes a while.
void FillSiteList(size_t count, const std::string& prefix) {
    // Frees the list first, so afterwards it holds exactly `count` rows.
    FreeSiteList(siteList);
    for (size_t i = 0; i < count; ++i) {
        SiteNode& site = AppendSite(prefix + std::to_string(i));
        site.SiteAddress = "ftp" + std::to_string(i) + ".example.org";
        // A 200-character RemoteDir on each row makes the file large enough that a save can be
        // killed partway through.
        site.RemoteDir = std::string(200, 'd');
    }
}

std::vector<std::string> TemporaryFilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Every hidden entry counts, which covers the dot-prefixed temporaries a save creates.
        if (name.starts_with(".")) names.push_back(name);
    }
    return names;
}

TEST_F(SettingsFileTest, KillingASaveNeverLeavesABrokenFile) {
    store_->persistent = false;
    const std::string path = Path("Vorlix.xml");
    FillSiteList(300, "a");
    ASSERT_TRUE(SaveSettings(path));

    // A fixed seed makes the kill delays the same on every run.
    std::mt19937 random(20261215);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child saves without end and never returns; the parent kills it at a random moment.
        if (child == 0) {
            // Two lists of different lengths, saved in turn: every complete
            // file holds exactly one of them.
            for (unsigned i = 0;; ++i) {
                // Even passes write 300 rows named "a0" to "a299", odd passes write 200 rows named
                // "b0" to "b199".
                FillSiteList(i % 2 == 0 ? 300 : 200, i % 2 == 0 ? "a" : "b");
                SaveSettings(path);
            }
        }
        // Waits between 2 and about 42 ms before the kill, so that it lands at varied points of a
        // save.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must have died from the signal; its loop has no way to exit normally.
        ASSERT_TRUE(WIFSIGNALED(status));

        SCOPED_TRACE(round);
        FreeSiteList(siteList);
        ASSERT_TRUE(LoadSettings(path));
        const size_t rows = siteList.rows.size();
        ASSERT_TRUE(rows == 300 || rows == 200) << rows;
        const char expected = rows == 300 ? 'a' : 'b';
        // The last row's prefix must match the row count: with 200 rows it is "b199". A mix of the
        // two lists would fail here.
        EXPECT_EQ(siteList.rows.back().node->SiteName, std::string(1, expected) + std::to_string(rows - 1));
    }
}

TEST_F(SettingsFileTest, FullDiskLeavesTheOldFileAndNoTemporary) {
    const std::string path = Path("Vorlix.xml");
    FillSiteList(3, "old");
    ASSERT_TRUE(SaveSettings(path));
    const std::string old = ReadText(path);

    // The file size limit is set in a child, so the parent process and later tests keep normal
    // limits.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file size limit makes writes fail as a full disk would.
        signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, writing past 4096 bytes makes the write return an error instead of
        // killing the child; 400 rows with 200-character folders far exceed that size.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        FillSiteList(400, "new");
        // The exit code is inverted: 0 means the save reported failure, which is the expected
        // outcome.
        _exit(SaveSettings(path) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save should have reported the failure";
    // The old file is unchanged byte for byte, and the failed save left no temporary behind.
    EXPECT_EQ(ReadText(path), old);
    EXPECT_TRUE(TemporaryFilesIn(dir_).empty());
}

TEST_F(SettingsFileTest, WriteFailureReturnsFalseAndClearsNoPassword) {
    WriteText(Path("plain-file"), "x");
    AppendSite("no password");
    // "plain-file" is a regular file, so no folder can be created beneath it and the save must
    // fail.
    EXPECT_FALSE(SaveSettings(Path("plain-file/sub/Vorlix.xml")));
    // A failed save must not clear any password from the store.
    EXPECT_TRUE(store_->cleared.empty());
    // Path("") names the test folder itself with a trailing slash, not a file, so this save must
    // fail too.
    EXPECT_FALSE(SaveSettings(Path("")));
}

TEST_F(SettingsFileTest, MissingFoldersAreCreatedPrivate) {
    const std::string path = Path("config/vorlix/Vorlix.xml");
    ASSERT_TRUE(SaveSettings(path));
    struct stat st {};
    ASSERT_EQ(stat(Path("config/vorlix").c_str(), &st), 0);
    // Missing folders are made with mode 0700 whatever the umask is.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(LoadSettings(path));
}

TEST_F(SettingsFileTest, ALinkedSettingsFileStaysALink) {
    ASSERT_EQ(mkdir(Path("dotfiles").c_str(), 0700), 0);
    WriteText(Path("dotfiles/Vorlix.xml"), "old");
    ASSERT_EQ(symlink(Path("dotfiles/Vorlix.xml").c_str(), Path("Vorlix.xml").c_str()), 0);
    settings.LogLines = 4321;
    // The save goes through the link: the name stays a symlink, and the target in dotfiles
    // receives the new LogLines.
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    struct stat st {};
    ASSERT_EQ(lstat(Path("Vorlix.xml").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    settings.LogLines = 0;
    ASSERT_TRUE(LoadSettings(Path("dotfiles/Vorlix.xml")));
    EXPECT_EQ(settings.LogLines, 4321);
}

}  // namespace
}  // namespace vorlix::test
