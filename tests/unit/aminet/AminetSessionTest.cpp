// Connecting to an Aminet site: the index instead of a listing, what the
// first and the second visit show, the hide pattern, an index the server
// refuses, and "Show entire RECENT" on the shown index.
#include <string>
#include <vector>

#include "AminetIndexFile.h"
#include "SessionFixture.h"
#include "aminet/AminetIndex.h"
#include "aminet/ShowEntireRecent.h"
#include "core/SessionState.h"
#include "settings/SortMode.h"
#include "ui/toolkit/ListView.h"

namespace vorlix::test {
namespace {

namespace tk = toolkit;

// What the client sends after the login to fetch the index; the answers scripted below pair with
// these three commands in turn.
const std::string kIndexDialogue = "TYPE A\r\nEPSV\r\nRETR info/adt/ADT_RECENT_14\r\n";

class AminetSessionTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        aminetMotdStamp = 0;
        settings.ShowMOTD = false;
    }
    void TearDown() override {
        // aminetMotdStamp and sortMode are globals that tests change, so they go back to 0 before
        // the next test.
        aminetMotdStamp = 0;
        sortMode = 0;
        SessionTest::TearDown();
    }

    // Connects to an Aminet site whose server sends the test archive's index.
    ConnectAndListResult ConnectToAminet() {
        // Declared in this scope so that its port, put into the 229 answer, stays open while
        // ConnectAndList runs.
        DataServer data(AminetIndexBytes());
        std::vector<ScriptStep> script = LoginScript("/pub/aminet");
        // 200 answers TYPE A, 229 answers EPSV, and 150 and 226 answer the RETR; 221 is left for
        // the QUIT that ends the session.
        Append(script, Answers({"200 Type A",
                                "229 Entering Extended Passive Mode (|||" + std::to_string(data.Port()) + "|)",
                                "150 Opening ASCII mode data connection\r\n226 Transfer complete", "221 Bye"}));
        const int port = Listen(script);
        SiteNode site = SiteAt(port);
        site.ADT = true;
        return ConnectAndList(site, false);
    }

    // Each row as its shown cells, "-" in front of a hidden one.
    static std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (size_t i = 0; i < fileList->rows.size(); ++i) {
            const std::optional<tk::ListCell> name = tk::ViewCell(MainWindowId(), GID_FILELIST, i, 0);
            const std::optional<tk::ListCell> directory = tk::ViewCell(MainWindowId(), GID_FILELIST, i, 2);
            // A hidden row gets "-" in front; a row with an empty directory and name shows as " "
            // or "- ".
            rows.push_back((fileList->rows[i].hidden ? "-" : "") + directory.value_or(tk::ListCell{}).text + " " +
                           name.value_or(tk::ListCell{}).text);
        }
        return rows;
    }
};

TEST_F(AminetSessionTest, FirstVisitShowsEveryUploadAndMovesTheAminetDate) {
    ASSERT_EQ(ConnectToAminet(), ConnectAndListResult::Connected);
    EXPECT_TRUE(sessionState.aminetMode);
    // Every upload is shown; only the first row, with an empty directory and name, stays hidden.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"- ", "docs/misc ", "game/think chess.lha", "mods/pop tune.mod",
                                                "util/arc lha.lha", "util/misc old.lha"}));
    // The view is attached to fileList's rows themselves.
    EXPECT_EQ(tk::AttachedRows(MainWindowId(), GID_FILELIST), &fileList->rows);
    EXPECT_EQ(tk::ViewCell(MainWindowId(), GID_FILELIST, 4, 3)->text, "Archiver for the Amiga");
    EXPECT_EQ(tk::ViewCell(MainWindowId(), GID_FILELIST, 4, 1)->text, "26");
    EXPECT_EQ(dirCache.Labels(), std::vector<std::string>{"/pub/aminet"});
    // The newest upload stamp of the index becomes the last visit and marks the settings changed.
    EXPECT_EQ(settings.LastAminetDate, kNewestUpload);
    EXPECT_TRUE(settingsChanged);
    EXPECT_EQ(aminetMotdStamp, kMotdStamp);
    EXPECT_EQ(ClientSent(), kLoginDialogue + kIndexDialogue);
}

TEST_F(AminetSessionTest, AminetModeEndsWithTheSession) {
    ASSERT_EQ(ConnectToAminet(), ConnectAndListResult::Connected);
    Disconnect();
    EXPECT_FALSE(sessionState.aminetMode);

    // A connect without a listing does not enter it.
    std::vector<ScriptStep> script = LoginScript();
    const int port = Listen(script);
    SiteNode site = SiteAt(port);
    site.ADT = true;
    // true connects without the listing: only the login dialogue is sent, and aminetMode stays off
    // although site.ADT is set.
    ASSERT_EQ(ConnectAndList(site, true), ConnectAndListResult::Connected);
    EXPECT_FALSE(sessionState.aminetMode);
    EXPECT_EQ(ClientSent(), kLoginDialogue);
}

TEST_F(AminetSessionTest, SecondVisitShowsOnlyTheMessageRowUntilTheWholeIndexIsAskedFor) {
    settings.LastAminetDate = kNewestUpload;
    ASSERT_EQ(ConnectToAminet(), ConnectAndListResult::Connected);
    ASSERT_EQ(fileList->rows.size(), 7u);
    // With the last visit at the newest upload no entry is new, so all six are hidden and the
    // seventh row is the visible message; the date did not move, so settingsChanged stays false.
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(fileList->rows[i].hidden) << i;
    EXPECT_FALSE(fileList->rows[6].hidden);
    EXPECT_EQ(tk::ViewCell(MainWindowId(), GID_FILELIST, 6, 0)->text, "No new files since last Aminet visit");
    EXPECT_FALSE(settingsChanged);

    ShowEntireRecent(true);
    // The whole index shows again and the message row is gone: six rows, not seven, still attached
    // to the view.
    EXPECT_EQ(Rows(), (std::vector<std::string>{" ", "docs/misc ", "game/think chess.lha", "mods/pop tune.mod",
                                                "util/arc lha.lha", "util/misc old.lha"}));
    EXPECT_EQ(tk::AttachedRows(MainWindowId(), GID_FILELIST), &fileList->rows);
}

TEST_F(AminetSessionTest, HidePatternHidesNewUploadsOfMatchingDirectoriesByDate) {
    settings.HideADTPattern = "MODS/#?";
    settings.LastAminetDate = 1700000250;
    // sortMode 1 gives the date order below, newest first; uploads up to 1700000250 are not new
    // and are hidden.
    sortMode = 1;
    ASSERT_EQ(ConnectToAminet(), ConnectAndListResult::Connected);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"util/arc lha.lha", "-mods/pop tune.mod", "game/think chess.lha",
                                                "-docs/misc ", "-util/misc old.lha", "- "}));
    // tune.mod is new but hidden by "MODS/#?", which matches "mods/pop" without regard to case.
    EXPECT_EQ(fileList->Entry(1)->adtFlags, ADT_INDEX_ENTRY | ADT_NEW | ADT_HIDDEN_BY_PATTERN);
}

TEST_F(AminetSessionTest, AnIndexTheServerRefusesGivesAnEmptyListWithoutTheMessageRow) {
    DataServer data("");
    std::vector<ScriptStep> script = LoginScript();
    Append(script, Answers({"200 Type A",
                            "229 Entering Extended Passive Mode (|||" + std::to_string(data.Port()) + "|)",
                            "550 No such file"}));
    const int port = Listen(script);
    SiteNode site = SiteAt(port);
    site.ADT = true;

    // A 550 to RETR still counts as Connected: the list is empty, no message row is added, and
    // aminet mode and the control connection stay.
    EXPECT_EQ(ConnectAndList(site, false), ConnectAndListResult::Connected);
    ASSERT_NE(fileList, nullptr);
    EXPECT_TRUE(fileList->rows.empty());
    EXPECT_TRUE(sessionState.aminetMode);
    EXPECT_TRUE(ftpConnection.connected);
    EXPECT_EQ(ClientSent(), kLoginDialogue + kIndexDialogue);
}

}  // namespace
}  // namespace vorlix::test
