#pragma once
// How a running transfer reaches the windows above the protocol layer: the
// transfer window's figures, window and help input served from inside the
// transfer's wait, and the error requester. The layer that owns the windows
// installs the hooks; without them a transfer runs quietly and only break C
// stops it.
#include <cstdint>

namespace vorlix {

struct TransferHooks {
    // The transfer window is open (progress is reported and the one-second
    // timer runs only then).
    bool (*windowOpen)() = nullptr;
    // The size the server announced for the file.
    void (*setTotal)(int64_t total) = nullptr;
    // Bytes so far (restart offset included), the restart offset, the
    // expected total and whole seconds since the data connection came.
    void (*updateStats)(int64_t bytes, int64_t restart, int64_t total, int64_t seconds) = nullptr;
    // Serves the window and help input behind `signals` (SIG_WINDOW,
    // SIG_HELP); true when the user asked to abort the transfer.
    bool (*serveInput)(uint32_t signals) = nullptr;
    // Shows an error requester with `text`.
    void (*showError)(const char* text) = nullptr;
};

void SetTransferHooks(const TransferHooks& hooks);
const TransferHooks& GetTransferHooks();

}  // namespace vorlix
