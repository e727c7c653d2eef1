#pragma once
// The transfer window: which file is moving, how fast, how long it will
// take, how much has arrived, and "Abort transfer". It exists only while a
// batch runs with the main window open. The engine reports into it once a
// second and polls it for an abort; the batch code sets names, title and
// total. Both reach it through the batch hooks (TransferWindowForBatches).
#include <cstdint>
#include <string_view>

#include "transfer/BatchWindow.h"
#include "transfer/TransferTitle.h"
#include "ui/toolkit/Types.h"

namespace vorlix {

// Gadget ids of the transfer window, as its input events report them.
enum TransferGadget : int {
    GID_TRANSFER_REMOTE = 0,
    GID_TRANSFER_LOCAL = 1,
    GID_TRANSFER_TIMELEFT = 2,
    GID_TRANSFER_CPS = 3,
    GID_TRANSFER_GAUGE = 4,
    GID_TRANSFER_ABORT = 5,
};

// What the window needs from the main window, installed by the session.
// Hooks left empty do nothing.
struct TransferWindowHooks {
    // The main window (also while iconified); kNoWindow when there is none.
    toolkit::WindowId (*mainWindow)() = nullptr;
    // Serves the main window's input without letting it iconify, and the
    // other input behind `signals` (the desktop's requests); true when the
    // user asked to quit, which ends the transfer too.
    bool (*serveMainWindow)(uint32_t signals) = nullptr;
    // Shows a node of the help document.
    void (*showHelp)(const char* node) = nullptr;
};
void SetTransferWindowHooks(const TransferWindowHooks& hooks);

// Opens the window centred over the main window, or returns the one that is
// open; kNoWindow when it cannot be made.
toolkit::WindowId OpenTransferWindow();
void CloseTransferWindow();
bool TransferWindowOpen();
toolkit::WindowId TransferWindowId();

// Title with the files left of the batch (none: zero).
void SetTransferTitle(const FilesLeft& left);
// The title while a directory tree is fetched.
void SetTreeTitle(const TreeFiles& files);
// Shows the file about to move, with the rate 0 and an empty gauge of
// `total`; the time left keeps its text. Names are shown as they are.
void SetTransferFile(std::string_view remoteName, std::string_view localName, int64_t total);
// The size the server announced: nothing done yet of `total`.
void SetTransferTotal(int64_t total);
// Clears the byte counts at the start of a batch.
void ResetTransferProgress();
// Once a second and at the end of a transfer: see ComputeTransferStats.
void UpdateTransferStats(int64_t done, int64_t restart, int64_t total, int64_t elapsed);

// Handles every pending event of the window; true when the user asked to
// abort (close gadget or "Abort transfer").
bool PollTransferWindow();
// For the engine's wait: serves what `signals` (from the one wait) report,
// the main window's input included; true when the user asked to abort.
bool ServeTransferInput(uint32_t signals);

// After a failed batch: "Abort transfer" is disabled and, unless `quiet`,
// the window stays until the user closes it or quits (or a break arrives,
// which is left pending for the main loop); then it closes.
void WaitAfterFailedBatch(bool quiet);

// This window's functions, for the batch hooks (transfer/BatchWindow.h).
BatchWindowHooks TransferWindowForBatches();

}  // namespace vorlix
