/*
 * Forwards each transfer window request to the function in the installed batch hooks. The hooks
 * are read afresh on every call, so a later install takes effect at once. A missing function is
 * skipped, and a missing open counts as success, so a batch without a window still runs.
 */
#include "transfer/BatchWindow.h"

#include "transfer/BatchHooks.h"

namespace vorlix {

namespace {
const BatchWindowHooks& Window() { return GetBatchHooks().window; }
}  // namespace

bool OpenBatchWindow() { return Window().open == nullptr || Window().open(); }

void CloseBatchWindow() {
    if (Window().close != nullptr) Window().close();
}

bool BatchWindowOpen() { return Window().isOpen != nullptr && Window().isOpen(); }

void ShowBatchTitle(const FilesLeft& left) {
    if (Window().setTitle != nullptr) Window().setTitle(left);
}

void ShowTreeTitle(const TreeFiles& files) {
    if (Window().setTreeTitle != nullptr) Window().setTreeTitle(files);
}

void ShowBatchFile(std::string_view remoteName, std::string_view localName, int64_t total) {
    if (Window().setFile != nullptr) Window().setFile(remoteName, localName, total);
}

void ResetBatchProgress() {
    if (Window().resetProgress != nullptr) Window().resetProgress();
}

void HoldBatchWindowAfterFailure(bool quiet) {
    if (Window().waitAfterFailure != nullptr) Window().waitAfterFailure(quiet);
}

}  // namespace vorlix
