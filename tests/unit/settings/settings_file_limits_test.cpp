// What the saver writes, the loader reads again; files the loader refused
// are never saved over; leftovers of interrupted saves are swept.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <chrono>
#include <filesystem>

#include "settings_file_fixture.h"

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;

// A site with every text set to something of a usual length.
void AppendRealisticSite(int i) {
    const std::string n = std::to_string(i);
    // Every fiftieth row (0, 50, 100 and so on) is a group, and rows whose remainder is 41 to 49
    // are members, so row 41 is a member of the group at row 0; the load below checks that row for
    // generation 2.
    SiteNode& site = AppendSite("Mirror " + n + " of the software archive",
                                i % 50 == 0 ? SITE_KIND_GROUP : (i % 50 > 40 ? SITE_KIND_MEMBER : SITE_KIND_SITE));
    site.SiteAddress = "ftp" + n + ".mirrors.example.org";
    site.RemoteDir = "/pub/mirrors/archive/" + n + "/incoming";
    site.LocalDir = "/home/someone/Downloads/mirror" + n;
    site.DirString = "#?.(lha|lzx)";
    site.LoginName = "user" + n;
    site.Port = 21;
    site.HotList = i % 3 == 0;
}

// Twenty thousand rows of this size push the file past 16 MiB, so the size check below shows the
// loader reads a file of that size.
TEST_F(SettingsFileTest, TwentyThousandSitesSaveAndLoadAgain) {
    constexpr int kSites = 20000;
    for (int i = 0; i < kSites; ++i) AppendRealisticSite(i);
    const std::string path = Path("Vorlix.xml");
    // The clock starts before the save, so the recorded time covers both the save and the load.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(SaveSettings(path));
    // Larger than the 16 MiB that once was the loader's limit.
    EXPECT_GT(fs::file_size(path), 16u * 1024 * 1024);

    // Emptying the list first means every row counted after the load came from the file.
    FreeSiteList(siteList);
    std::string why;
    ASSERT_TRUE(LoadSettings(path, &why)) << why;
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(siteList.rows.size(), static_cast<size_t>(kSites));
    // Samples the first row (a group), a plain site, a member, a row in the middle and the last
    // row.
    for (int i : {0, 1, 41, 12345, kSites - 1}) {
        const SiteNode& site = *siteList.rows[static_cast<size_t>(i)].node;
        EXPECT_EQ(site.SiteName, "Mirror " + std::to_string(i) + " of the software archive");
        EXPECT_EQ(site.RemoteDir, "/pub/mirrors/archive/" + std::to_string(i) + "/incoming");
        EXPECT_EQ(site.LoginName, "user" + std::to_string(i));
    }
    EXPECT_EQ(siteList.rows[41].generation, 2);
    // The timing is only recorded as a test property; nothing asserts on it.
    RecordProperty("save_and_load_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
}

TEST_F(SettingsFileTest, AFileTheLoaderRefusedIsNeverSavedOver) {
    struct Case {
        const char* title;
        void (*make)(const std::string& path);
        const char* reason;
    };
    // Three refusals: a malformed document, a FIFO in place of a file, and a file one byte over
    // kSettingsFileLimit.
    const Case cases[] = {
        {"not a settings document", [](const std::string& p) { WriteText(p, "<vorlix-settings><dict>"); },
         "not a settings file"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"beyond the limit",
         [](const std::string& p) {
             WriteText(p, "x");
             // truncate lengthens the one-byte file to kSettingsFileLimit + 1 bytes without
             // writing them, so the case costs almost no disk.
             ASSERT_EQ(truncate(p.c_str(), static_cast<off_t>(kSettingsFileLimit) + 1), 0);  // sparse
         },
         "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string path = Path(std::string(c.title) + ".xml");
        c.make(path);
        struct stat before {};
        // lstat records the entry itself, not a link target, so the inode and size compared after
        // the refused save describe this very name.
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        // A new row gives the save something to write, so its refusal must come from the earlier
        // failed load of this path.
        AppendSite("unsaved");

        std::string why;
        EXPECT_FALSE(LoadSettings(path, &why));
        // The reason must name both the path and the case's cause, e.g. "too large" for the
        // oversized file.
        EXPECT_NE(why.find(path), std::string::npos) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        why.clear();
        EXPECT_FALSE(SaveSettings(path, &why));
        EXPECT_NE(why.find("left as it is"), std::string::npos) << why;
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        // An unchanged inode shows no new file was renamed over the name; an unchanged size shows
        // it was not rewritten in place.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        // Saving elsewhere works.
        EXPECT_TRUE(SaveSettings(path + ".new"));
        // Clears the row added for this case so that the next case starts from an empty list.
        FreeSiteList(siteList);
    }

    // Once the file loads, it may be saved again.
    const std::string repaired = Path("not a settings document.xml");
    // A valid document under the refused name: once it loads, the earlier refusal no longer blocks
    // saving.
    WriteText(repaired, Document(IntegerKey("LogLines", "77")));
    ASSERT_TRUE(LoadSettings(repaired));
    EXPECT_TRUE(SaveSettings(repaired));
}

TEST_F(SettingsFileTest, StaleTemporariesOfEarlierSavesAreRemoved) {
    // Sets both access and modification times to ageSeconds in the past, so the save's sweep sees
    // the file as that old.
    const auto makeFile = [&](const std::string& name, int ageSeconds) {
        WriteText(Path(name), "left over");
        const timeval then[2] = {{time(nullptr) - ageSeconds, 0}, {time(nullptr) - ageSeconds, 0}};
        ASSERT_EQ(utimes(Path(name).c_str(), then), 0);
    };
    makeFile(".Vorlix.xml.a1B2c3", 2 * 3600);  // an interrupted save
    makeFile(".Vorlix.xml.d4E5f6", 60);        // a save that may still be running
    makeFile(".Vorlix.xml.toolong", 2 * 3600);  // not a name mkstemp gives
    makeFile(".Other.xml.a1B2c3", 2 * 3600);   // another file's
    makeFile("Vorlix.xml.a1B2c3", 2 * 3600);
    // A symlink with a temporary's name, aged through lutimes so that the link itself is two hours
    // old; it must be kept all the same.
    ASSERT_EQ(symlink(Path("Other.xml").c_str(), Path(".Vorlix.xml.link01").c_str()), 0);
    const timeval old[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
    ASSERT_EQ(lutimes(Path(".Vorlix.xml.link01").c_str(), old), 0);

    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    // symlink_status keeps a dangling link from reading as absent; only the two-hour-old dot file
    // with a six-character suffix is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path(".Vorlix.xml.a1B2c3"))));
    for (const char* kept :
         {".Vorlix.xml.d4E5f6", ".Vorlix.xml.toolong", ".Other.xml.a1B2c3", "Vorlix.xml.a1B2c3", ".Vorlix.xml.link01"}) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(Path(kept)))) << kept;
    }
    // The save itself left nothing behind.
    size_t temporaries = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        // Only the names starting with ".Vorlix.xml." count; ".Other.xml.a1B2c3" and
        // "Vorlix.xml.a1B2c3" do not match.
        if (entry.path().filename().string().starts_with(".Vorlix.xml.")) ++temporaries;
    }
    // Three is the kept d4E5f6, toolong and link01, so the save's own temporary was removed.
    EXPECT_EQ(temporaries, 3u);
}

}  // namespace
}  // namespace vorlix::test
