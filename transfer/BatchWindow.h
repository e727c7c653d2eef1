#pragma once
// The transfer window as a batch sees it. The window lives in the ui layer;
// the session installs its functions with the batch hooks
// (BatchHooks::window). Without them a batch runs without a window: nothing
// is shown and a failed batch does not wait.
#include <cstdint>
#include <string_view>

#include "transfer/TransferTitle.h"

namespace vorlix {

struct BatchWindowHooks {
    // Opens the window, or keeps the one that is open; false when it
    // cannot be made.
    bool (*open)() = nullptr;
    void (*close)() = nullptr;
    bool (*isOpen)() = nullptr;
    // Title with the files left of the batch.
    void (*setTitle)(const FilesLeft& left) = nullptr;
    // Title with a directory tree's progress while it is fetched.
    void (*setTreeTitle)(const TreeFiles& files) = nullptr;
    // The file about to move, with its size (negative: unknown).
    void (*setFile)(std::string_view remoteName, std::string_view localName, int64_t total) = nullptr;
    // Clears the byte counts at the start of a batch.
    void (*resetProgress)() = nullptr;
    // The engine's reports while a file moves (ftp/TransferHooks.h): the
    // size the server announced, the figures once a second and the
    // window's input, true when the user asked to abort.
    void (*setTotal)(int64_t total) = nullptr;
    void (*updateStats)(int64_t done, int64_t restart, int64_t total, int64_t elapsed) = nullptr;
    bool (*serveInput)(uint32_t signals) = nullptr;
    // After a failed batch: unless `quiet`, the window stays until the
    // user closes it; then it closes.
    void (*waitAfterFailure)(bool quiet) = nullptr;
};

// Calls the installed window's functions, or does what their absence means.
// False only when the window could not be made.
bool OpenBatchWindow();
void CloseBatchWindow();
bool BatchWindowOpen();
void ShowBatchTitle(const FilesLeft& left);
void ShowTreeTitle(const TreeFiles& files);
void ShowBatchFile(std::string_view remoteName, std::string_view localName, int64_t total);
void ResetBatchProgress();
void HoldBatchWindowAfterFailure(bool quiet);

}  // namespace vorlix
