#pragma once
// What a download, upload or view needs from the session and the windows
// above the transfer layer. The session passes a TransferContext with each
// call and installs the hooks once (InstallTransferHooks); a hook left empty
// does nothing, and a question without a hook is answered with its last
// button (cancel, skip).
#include <string>
#include <string_view>

#include "listing/ListOrder.h"
#include "transfer/BatchWindow.h"
#include "transfer/MainState.h"

namespace vorlix {

class ControlConnection;

struct TransferContext {
    std::string localDir;  // the main window's local drawer
    bool aminetMode = false;
    bool quiet = false;     // no requester waits; existing local files are overwritten
    std::string pubScreen;  // the screen named at start-up; empty when none was
    SortOrder listingOrder; // the order the file list gives a listing
    // The connection the files move over: the session's. Every call that
    // talks to the server needs one.
    ControlConnection* connection = nullptr;
};

struct BatchHooks {
    // The main window is open (not closed, not iconified).
    bool (*mainWindowOpen)() = nullptr;
    // A requester with "|"-separated buttons; the button number (1, 2, ...,
    // 0 for the last).
    // Return presses the button at `defaultPosition` (from the left).
    int (*askChoice)(std::string_view title, std::string_view body, std::string_view buttons,
                     size_t defaultPosition) = nullptr;
    // The error requester (silent in quiet mode or without a main window).
    void (*showError)(std::string_view text) = nullptr;
    void (*setMainWindowState)(MainState state) = nullptr;
    void (*updateMainTitle)() = nullptr;
    void (*displayBeep)() = nullptr;
    void (*busyPointer)(bool on) = nullptr;
    // A file fetched for viewing, to be deleted at exit.
    void (*rememberViewedFile)(const std::string& path) = nullptr;
    // The transfer window.
    BatchWindowHooks window = {};
};

const BatchHooks& GetBatchHooks();

// Installs `hooks` and points the engine's transfer hooks at the transfer
// window of `hooks.window`: its open state, the announced size, the
// progress figures, the input served from a transfer's wait; and
// `hooks.showError` as the engine's error requester.
void InstallTransferHooks(const BatchHooks& hooks);

// Helpers over the installed hooks.
bool BatchMainWindowOpen();
int AskChoice(std::string_view body, std::string_view buttons, size_t defaultPosition = 0);
void ShowBatchError(std::string_view text);

}  // namespace vorlix
