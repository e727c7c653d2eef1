// An Aminet site served from the test archive by the recording server:
// downloads come from each entry's archive directory with the readme
// beside them, "Preserve filepath" fetches into "T:", uploads go to
// "new/", and the message of the day is shown once per stamp.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AminetIndexFile.h"
#include "ScopedEnvironment.h"
#include "ServerProcess.h"
#include "SessionFixture.h"
#include "TempDirectory.h"
#include "aminet/AminetDate.h"
#include "aminet/AminetIndex.h"
#include "aminet/DownloadTarget.h"
#include "core/SessionState.h"
#include "core/SessionTransferContext.h"
#include "ftp/TransferType.h"
#include "transfer/Downloads.h"
#include "transfer/Uploads.h"

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so a download can be compared byte for byte with the file the
// server holds; a file that cannot be opened yields an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Matches a whole logged command line exactly, so the check also pins the directory path that the
// command carried.
bool Sent(const std::vector<std::string>& commands, const std::string& command) {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

class AminetTransfersTest : public SessionTest {
protected:
    // The test archive is copied in before the server starts, so the server serves that tree.
    // "root/new" gives uploads a directory to land in, "drawer" is the local directory Connect()
    // uses, and "t" is where VORLIX_ASSIGN_T points. aminetMotdStamp is reset here and in TearDown
    // so no value carries over between tests. ShowMOTD is off, so only the tests that turn it on
    // fetch the message.
    void SetUp() override {
        SessionTest::SetUp();
        fs::copy(VORLIX_AMINET_TREE, temp_ / "root", fs::copy_options::recursive);
        fs::create_directories(temp_ / "root/new");
        fs::create_directories(temp_ / "drawer");
        fs::create_directories(temp_ / "t");
        environment_.Set("VORLIX_ASSIGN_T", temp_ / "t");
        aminetMotdStamp = 0;
        settings.ShowMOTD = false;
        // The viewer is started and not waited for; it need not show anything.
        settings.ViewCommand = "/bin/true %F";
        // The server records every command it receives in temp_/"commands", which Commands() reads
        // back; a port of 0 means it did not start, and the ASSERT ends the test there.
        server_.reset(RecordingServer(temp_ / "root", temp_ / "commands"));
        ASSERT_NE(server_->Port(), 0);
    }
    void TearDown() override {
        // Disconnects only while still connected, and does so before the server is reset, so the
        // session ends against a server that is still running.
        if (ftpConnection.connected) Disconnect();
        server_.reset();
        aminetMotdStamp = 0;
        SessionTest::TearDown();
    }

    // Can be called more than once in a test: the MOTD test connects three times against the same
    // server and the same settings.
    ConnectAndListResult Connect() {
        SiteNode site = SiteAt(server_->Port());
        site.LoginName = "u";
        site.Password = "p";
        site.ADT = true;
        site.LocalDir = temp_ / "drawer";
        return ConnectAndList(site, false);
    }

    // The shown row of `name`, tagged.
    void Tag(const std::string& name) {
        // Tags every row whose entry has that name; rows without an entry are passed over by the
        // null check.
        for (size_t i = 0; i < fileList->rows.size(); ++i)
            if (fileList->Entry(i) != nullptr && fileList->Entry(i)->name == name) fileList->rows[i].tagged = true;
    }

    std::vector<std::string> Commands() const { return LoggedCommands(temp_ / "commands"); }

    TempDir temp_;
    ScopedEnvironment environment_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(AminetTransfersTest, DownloadComesFromTheArchiveDirectoryWithItsReadmeIntoTheDrawer) {
    settings.GetReadme = true;
    ASSERT_EQ(Connect(), ConnectAndListResult::Connected);
    Tag("tune.mod");
    // DownloadTarget(false) is nullptr, as the next test checks, so the files land in the site's
    // local directory "drawer".
    EXPECT_EQ(DownloadEntries(*fileList, DownloadTarget(false), TRANSFER_BINARY, SessionTransferContext()),
              BATCH_DONE);
    EXPECT_EQ(FileText(temp_ / "drawer/tune.mod"), FileText(temp_ / "root/mods/pop/tune.mod"));
    EXPECT_EQ(FileText(temp_ / "drawer/tune.readme"), FileText(temp_ / "root/mods/pop/tune.readme"));
    const std::vector<std::string> commands = Commands();
    // The RETR path carries the entry's archive directory "mods/pop" even though the file is saved
    // under its bare name.
    EXPECT_TRUE(Sent(commands, "RETR mods/pop/tune.mod"));
    EXPECT_TRUE(Sent(commands, "RETR mods/pop/tune.readme"));
}

TEST_F(AminetTransfersTest, PreserveFilepathFetchesIntoTButTheReadmeStillToTheDrawer) {
    settings.GetReadme = true;
    settings.PreserveAminetDir = true;
    ASSERT_EQ(Connect(), ConnectAndListResult::Connected);
    Tag("lha.lha");
    // In Aminet mode with PreserveAminetDir set, this target sends the archive to "t/", the "T:"
    // directory, while the readme still goes to "drawer".
    const char* target = DownloadTarget(sessionState.aminetMode);
    EXPECT_EQ(DownloadEntries(*fileList, target, TRANSFER_BINARY, SessionTransferContext()), BATCH_DONE);
    EXPECT_EQ(FileText(temp_ / "t/lha.lha"), FileText(temp_ / "root/util/arc/lha.lha"));
    EXPECT_FALSE(fs::exists(temp_ / "drawer/lha.lha"));
    EXPECT_EQ(FileText(temp_ / "drawer/lha.readme"), FileText(temp_ / "root/util/arc/lha.readme"));
    // Outside Aminet mode the setting changes nothing.
    EXPECT_EQ(DownloadTarget(false), nullptr);
}

TEST_F(AminetTransfersTest, UploadsGoToNew) {
    ASSERT_EQ(Connect(), ConnectAndListResult::Connected);
    const std::string local = temp_.Write("drawer/mine.lha", "my own upload");
    DirList upload;
    upload.Append(MakeDirEntry(local, std::nullopt, std::nullopt, std::nullopt, MODE_FILE, 0));
    // A null target sends the file to the remote directory the session chooses; the STOR check
    // below shows that this is "new/".
    EXPECT_EQ(UploadFiles(upload, nullptr, TRANSFER_BINARY, SessionTransferContext()), BATCH_DONE);
    EXPECT_EQ(FileText(temp_ / "root/new/mine.lha"), "my own upload");
    EXPECT_TRUE(Sent(Commands(), "STOR new/mine.lha"));
}

TEST_F(AminetTransfersTest, MessageOfTheDayOncePerStampAndAgainAfterResettingTheDate) {
    settings.ShowMOTD = true;
    // Counts MOTD fetches across the whole command log, so over the three connects the count is
    // cumulative: 1, then still 1, then 2.
    const auto motdFetches = [this] {
        const std::vector<std::string> commands = Commands();
        return std::count(commands.begin(), commands.end(), "RETR info/adt/aminet-motd");
    };

    ASSERT_EQ(Connect(), ConnectAndListResult::Connected);
    EXPECT_EQ(motdFetches(), 1);
    EXPECT_EQ(FileText(temp_ / "t/aminet-motd"), FileText(temp_ / "root/info/adt/aminet-motd"));
    EXPECT_EQ(settings.LastAMOTD, kMotdStamp);
    EXPECT_EQ(settings.LastAminetDate, kNewestUpload);

    // Cleared first so that this connect, which sees the same stamp, can be shown to leave the
    // settings unchanged.
    settingsChanged = false;
    ASSERT_EQ(Connect(), ConnectAndListResult::Connected);
    EXPECT_EQ(motdFetches(), 1);
    EXPECT_FALSE(settingsChanged);
    // Nothing new either: only the message row shows.
    EXPECT_EQ(fileList->rows.size(), 7u);
    EXPECT_FALSE(fileList->rows.back().hidden);

    // Sets LastAminetDate and LastAMOTD back to 0, so the next connect counts as a first visit and
    // fetches the message again.
    ResetAminetDate();
    // The message shown before is still in "T:" (viewed files go at exit):
    // the download asks, and "Overwrite" fetches it again.
    toolkit::headless::QueueRequesterAnswer(1);
    ASSERT_EQ(Connect(), ConnectAndListResult::Connected);
    EXPECT_EQ(motdFetches(), 2);
    EXPECT_EQ(settings.LastAMOTD, kMotdStamp);
    EXPECT_EQ(fileList->rows.size(), 6u);
}

TEST_F(AminetTransfersTest, MessageOfTheDayStaysAwayWhenSwitchedOff) {
    ASSERT_EQ(Connect(), ConnectAndListResult::Connected);
    // SetUp left ShowMOTD off, so the message is never requested and no stamp is recorded.
    EXPECT_FALSE(Sent(Commands(), "RETR info/adt/aminet-motd"));
    EXPECT_EQ(settings.LastAMOTD, 0u);
}

}  // namespace
}  // namespace vorlix::test
