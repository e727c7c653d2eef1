// A server that refuses passive mode (EPSV and PASV) still lists and
// sends: the session falls back to PORT once, says so, and stays there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BatchFixture.h"
#include "ftp/ControlConnection.h"
#include "listing/fetch/ReadDirectory.h"
#include "transfer/Downloads.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"

namespace vorlix {
namespace {

using test::ReadFile;
using test::TaggedList;

class PassiveFallbackTest : public test::BatchFixture {
protected:
    // The data commands the server got since the last call.
    std::vector<std::string> DataCommands() {
        std::vector<std::string> all = Commands();
        std::vector<std::string> data;
        for (size_t i = seen_; i < all.size(); ++i) {
            const std::string verb = all[i].substr(0, all[i].find(' '));
            if (verb == "EPSV" || verb == "PASV" || verb == "PORT" || verb == "EPRT" || verb == "LIST" ||
                verb == "RETR")
                data.push_back(verb);
        }
        seen_ = all.size();
        return data;
    }

    size_t FallbackLines() const {
        const std::string said = GetString(MSG_PASSIVE_REFUSED_USING_PORT);
        return static_cast<size_t>(std::count(log.Lines().begin(), log.Lines().end(), said));
    }

    size_t seen_ = 0;
};

TEST_F(PassiveFallbackTest, RefusedEpsvAndPasvFallBackToPortForTheSession) {
    RemoteFile("one.txt", "first");
    RemoteFile("two.txt", "second");
    Serve({"--refuse", "EPSV", "--refuse", "PASV=502"});
    connection.passive = true;
    DataCommands();

    const std::unique_ptr<DirList> listed = ReadDirectory(connection, SortOrder{}, 0);
    ASSERT_TRUE(listed);
    std::vector<std::string> names;
    for (size_t i = 0; i < listed->rows.size(); ++i)
        if (const DirEntry* entry = listed->Entry(i)) names.push_back(entry->name);
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"one.txt", "two.txt"})) << "the listing came through PORT";
    EXPECT_EQ(DataCommands(), (std::vector<std::string>{"EPSV", "PASV", "PORT", "LIST"}));
    EXPECT_EQ(FallbackLines(), 1u);
    EXPECT_FALSE(connection.passive);

    // The rest of the session goes straight to PORT, without a new note.
    ASSERT_TRUE(ReadDirectory(connection, SortOrder{}, 0));
    EXPECT_EQ(DataCommands(), (std::vector<std::string>{"PORT", "LIST"}));
    auto files = TaggedList({{"two.txt"}});
    EXPECT_EQ(DownloadEntries(*files, Drawer().c_str(), 0, context), BATCH_DONE);
    EXPECT_EQ(ReadFile(Drawer() + "/two.txt"), "second");
    EXPECT_EQ(DataCommands(), (std::vector<std::string>{"PORT", "RETR"}));
    EXPECT_EQ(FallbackLines(), 1u);
}

// A passive server that answers keeps passive mode; a PASV that fails for
// another reason (4xx) is no refusal of passive mode and falls back to
// nothing.
TEST_F(PassiveFallbackTest, OnlyARefusalOfBothFallsBack) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> commands;
        bool passiveAfter;
        bool listed;
    };
    const Case cases[] = {
        {{}, {"EPSV", "LIST"}, true, true},
        {{"--refuse", "EPSV"}, {"EPSV", "PASV", "LIST"}, true, true},
        {{"--refuse", "EPSV", "--refuse", "PASV=425"}, {"EPSV", "PASV"}, true, false},
    };
    for (const Case& c : cases) {
        RemoteFile("a.txt", "a");
        Serve(c.options);
        connection.passive = true;
        seen_ = 0;
        DataCommands();
        log.Clear();
        const std::unique_ptr<DirList> listed = ReadDirectory(connection, SortOrder{}, 0);
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->rows.empty(), !c.listed) << c.options.size();
        EXPECT_EQ(DataCommands(), c.commands) << c.options.size();
        EXPECT_EQ(connection.passive, c.passiveAfter) << c.options.size();
        EXPECT_EQ(FallbackLines(), 0u);
        connection.End();
        connection.Reset();
    }
}

}  // namespace
}  // namespace vorlix
