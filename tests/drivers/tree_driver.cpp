// Downloads one remote directory tree with the batch download code, the
// way "Download" does for a tagged directory row: over an in-memory main
// window, with the transfer window shown and updated, the tree question
// answered with yes and no other requester waiting.
//
//   tree_driver HOST PORT USER PASS active|passive REMOTE_DIR LOCAL_DRAWER
//
// Prints "result=<n>" with the batch result; exits 0 when it is 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "DriverLogin.h"
#include "ftp/ControlConnection.h"
#include "ftp/RemoteDir.h"
#include "listing/ListOrder.h"
#include "listing/fetch/ReadDirectory.h"
#include "settings/Settings.h"
#include "transfer/BatchHooks.h"
#include "transfer/Downloads.h"
#include "ui/TransferWindow.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/headless/HeadlessBackend.h"

using namespace vorlix;

namespace {
toolkit::WindowId mainWindow = toolkit::kNoWindow;

int Yes(std::string_view, std::string_view, std::string_view, size_t) { return 1; }
bool WindowOpen() { return true; }
toolkit::WindowId MainWindow() { return mainWindow; }
}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: %s HOST PORT USER PASS active|passive REMOTE_DIR LOCAL_DRAWER\n", argv[0]);
        return 2;
    }
    toolkit::RegisterHeadlessBackend();
    setenv("VORLIX_UI", "headless", 1);
    int noArgs = 0;
    if (!toolkit::InitToolkit(noArgs, nullptr)) return 3;
    toolkit::WindowSpec window;
    window.title = "Vorlix";
    window.geometry = {0, 0, 640, 480};
    mainWindow = toolkit::OpenWindow(window);
    TransferWindowHooks windowHooks;
    windowHooks.mainWindow = &MainWindow;
    SetTransferWindowHooks(windowHooks);
    ControlConnection connection;
    if (!DriverLogin(connection, argv[1], argv[2], argv[3], argv[4])) return 3;
    connection.passive = std::strcmp(argv[5], "passive") == 0;
    BatchHooks hooks;
    hooks.askChoice = &Yes;
    hooks.mainWindowOpen = &WindowOpen;
    hooks.window = TransferWindowForBatches();
    InstallTransferHooks(hooks);
    // The tree is fetched from the directory the server reports; a lost
    // connection fails the listing below.
    static_cast<void>(ChangeRemoteDir(connection, "."));
    const std::unique_ptr<DirList> list = ReadDirectory(connection, SortOrder{}, kDefaultMaxListingEntries);
    int result = 3;
    if (list) {
        for (size_t i = 0; i < list->rows.size(); ++i)
            list->rows[i].tagged = list->Entry(i) && list->Entry(i)->name == argv[6];
        TransferContext context;
        context.localDir = argv[7];
        context.quiet = true;
        context.connection = &connection;
        result = DownloadEntries(*list, nullptr, 0, context);
    }
    std::printf("result=%d\n", result);
    DriverQuit(connection);
    return result == 0 ? 0 : 1;
}
