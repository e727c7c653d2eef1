#pragma once
// A logged-in session against the recording server (or vsftpd) with a served ROOT and
// a local drawer, and the batch hooks a session would install: the
// questions are answered from a queue and recorded, errors recorded, and a
// stand-in for the transfer window that only knows whether it is shown and
// counts the waits after a failed batch. A test can act while a question
// or a file is shown, as a user could while the batch waits.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "ScopedEnvironment.h"
#include "ServerProcess.h"
#include "TempDirectory.h"
#include "ftp/ControlConnection.h"
#include "ftp/OpenSession.h"
#include "listing/DirList.h"
#include "listing/FileListView.h"
#include "settings/Settings.h"
#include "transfer/BatchHooks.h"

namespace vorlix::test {

struct Asked {
    std::string body;
    std::string buttons;
    size_t defaultPosition = 0;
};

class BatchFixture : public ::testing::Test {
protected:
    static inline std::deque<int> answers;
    static inline std::vector<Asked> asked;
    static inline std::vector<std::string> errors;
    static inline std::vector<std::string> viewed;
    static inline bool mainWindowOpen = false;
    static inline bool windowShown = false;
    static inline int failureWaits = 0;
    // The tree titles shown, as "done/found".
    static inline std::vector<std::string> treeTitles;
    static inline std::function<void()> whileAsking;
    static inline std::function<void()> whileFileShown;

    // A failed batch's wait on the window ends at once, as if the user
    // closed it.
    static BatchWindowHooks StandInWindow() {
        return {.open = [] { return windowShown = true; },
                .close = [] { windowShown = false; },
                .isOpen = [] { return windowShown; },
                .setTreeTitle =
                    [](const TreeFiles& files) {
                        treeTitles.push_back(std::to_string(files.done) + "/" + std::to_string(files.found));
                    },
                .setFile =
                    [](std::string_view, std::string_view, int64_t) {
                        if (whileFileShown) whileFileShown();
                    },
                .waitAfterFailure =
                    [](bool) {
                        ++failureWaits;
                        windowShown = false;
                    }};
    }

    void SetUp() override {
        answers.clear();
        asked.clear();
        errors.clear();
        viewed.clear();
        mainWindowOpen = false;
        windowShown = false;
        failureWaits = 0;
        treeTitles.clear();
        whileAsking = nullptr;
        whileFileShown = nullptr;
        savedSettings_ = settings;
        settings.BufferSize = 65536;
        environment_.Set("VORLIX_ASSIGN_T", temp_ / "t");
        InstallTransferHooks({.mainWindowOpen = [] { return mainWindowOpen; },
                              .askChoice =
                                  [](std::string_view, std::string_view body, std::string_view buttons,
                                     size_t defaultPosition) {
                                      asked.push_back({std::string(body), std::string(buttons), defaultPosition});
                                      if (whileAsking) whileAsking();
                                      if (answers.empty()) return 0;
                                      const int answer = answers.front();
                                      answers.pop_front();
                                      return answer;
                                  },
                              .showError = [](std::string_view text) { errors.emplace_back(text); },
                              .rememberViewedFile = [](const std::string& path) { viewed.push_back(path); },
                              .window = StandInWindow()});
        std::filesystem::create_directories(Root());
        std::filesystem::create_directories(Drawer());
        context.localDir = Drawer();
        context.connection = &connection;
    }

    void TearDown() override {
        whileAsking = nullptr;
        whileFileShown = nullptr;
        fileList = nullptr;
        if (connection.controlSocket.IsOpen()) connection.End();
        connection.Reset();
        InstallTransferHooks({});
        settings = savedSettings_;
    }

    // Serves ROOT and logs in.
    void Serve(const std::vector<std::string>& options = {}) {
        server_.reset(RecordingServer(Root(), temp_ / "commands", options));
        ASSERT_NE(server_->Port(), 0);
        ASSERT_EQ(OpenSession(connection, "127.0.0.1", "u", std::string("p"), std::nullopt, server_->Port(), false),
                  ConnectResult::Ok);
    }

    // Serves ROOT with a private vsftpd instead and logs in anonymously;
    // false where vsftpd cannot run here.
    bool ServeVsftpd() {
        server_.reset(VsftpdServer(temp_.path(), Root()));
        return server_->Port() != 0 &&
               OpenSession(connection, "127.0.0.1", "anonymous", std::string("vorlix@"), std::nullopt, server_->Port(),
                           false) == ConnectResult::Ok;
    }

    std::vector<std::string> Commands() const { return LoggedCommands(temp_ / "commands"); }

    std::string Root() const { return temp_ / "root"; }
    std::string Drawer() const { return temp_ / "drawer"; }
    std::string RemoteFile(const std::string& name, const std::string& content) const {
        return temp_.Write("root/" + name, content);
    }
    std::string LocalFile(const std::string& name, const std::string& content) const {
        return temp_.Write("drawer/" + name, content);
    }

    TempDir temp_;
    // The batches' connection: each test has its own.
    ControlConnection connection;
    TransferContext context;
    CapturedLog log;

private:
    ScopedEnvironment environment_;
    Settings savedSettings_;
    std::unique_ptr<ServerProcess> server_;
};

// A list of tagged rows for the batch code.
struct Row {
    std::string name;
    uint32_t mode = MODE_FILE;
    int64_t size = -1;
};
inline std::unique_ptr<DirList> TaggedList(const std::vector<Row>& rows) {
    auto list = std::make_unique<DirList>();
    for (const Row& row : rows) {
        DirEntry entry;
        entry.name = row.name;
        entry.mode = row.mode;
        entry.size = row.size;
        list->Append(std::move(entry)).tagged = true;
    }
    return list;
}

std::string ReadFile(const std::string& path);
std::string RandomBytes(size_t n, unsigned seed);

}  // namespace vorlix::test
