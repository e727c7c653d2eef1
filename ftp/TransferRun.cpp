/*
 * Shared state of one transfer. Start stamps the clock and starts the timer when the transfer
 * window is open, and the destructor stops the timer only if this run started it. The transfer
 * loop calls WaitFor before each receive or send and Moved after it. WaitFor measures the stall
 * limit from the last wake that saw bytes_ change, and pushes figures through the hooks on each
 * timer signal. Finish pushes the last figures.
 */
#include "ftp/TransferRun.h"

#include <span>

#include "ftp/Socket.h"
#include "ftp/TransferHooks.h"
#include "ftp/UserAbort.h"
#include "platform/Wait.h"

namespace vorlix {

namespace {

bool WindowOpen() {
    const TransferHooks& hooks = GetTransferHooks();
    // A missing hook counts as a closed window, so progress and the timer stay off.
    return hooks.windowOpen != nullptr && hooks.windowOpen();
}

}  // namespace

TransferRun::TransferRun(int64_t restart, int64_t total) : restart_(restart), total_(total) {}

TransferRun::~TransferRun() {
    if (timerStarted_) SetTimerRunning(false);
}

void TransferRun::Start() {
    // lastMove_ is set too, so the stall limit counts from the moment the data connection came.
    started_ = lastMove_ = Clock::now();
    if (WindowOpen()) {
        SetTimerRunning(true);
        timerStarted_ = true;
    }
}

void TransferRun::Report() const {
    const TransferHooks& hooks = GetTransferHooks();
    if (hooks.updateStats == nullptr || !WindowOpen()) return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started_).count();
    // Reported bytes include the restart offset: restart 1000 and 500 moved gives 1500.
    hooks.updateStats(restart_ + bytes_, restart_, total_, seconds);
}

void TransferRun::Finish() const { Report(); }

TransferRun::Outcome TransferRun::WaitFor(const Socket& socket, bool write) {
    constexpr uint32_t kMask = kOperationInputSignals | SIG_BREAK_C | SIG_TIMER;
    for (;;) {
        if (UserAbortRequested()) return Outcome::Abort;
        const auto now = Clock::now();
        // bytesAtLastWake_ starts at -1, so the first pass always differs from bytes_ and resets
        // lastMove_.
        if (bytes_ != bytesAtLastWake_) {
            bytesAtLastWake_ = bytes_;
            lastMove_ = now;
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(lastMove_ + std::chrono::milliseconds(ReplyTimeoutMs()) - now);
        if (left.count() <= 0) return Outcome::Abort;
        const bool held = !write && socket.HasBufferedInput();
        // The readiness the socket's last EAGAIN asked for: a layer may need
        // the other direction first.
        const bool wantWrite = socket.WantsWrite(!write);
        WaitFd wait{.fd = socket.Fd(), .wantRead = !wantWrite, .wantWrite = wantWrite, .wantExcept = !write};
        // With input already held, a timeout of 0 only collects signals without sleeping.
        const WaitResult result = Wait(kMask, std::span(&wait, 1), held ? 0 : static_cast<int>(left.count()));
        if (result.signals & SIG_BREAK_C) return Outcome::Abort;
        const TransferHooks& hooks = GetTransferHooks();
        if ((result.signals & kOperationInputSignals) && hooks.serveInput != nullptr &&
            hooks.serveInput(result.signals & kOperationInputSignals))
            return Outcome::Abort;
        if (result.signals & SIG_TIMER) Report();
        // Readable also stands for a hang-up, which a download's next
        // receive turns into the end even while its layer waits to write.
        if (held || (wantWrite ? wait.writable : wait.readable) || (!write && wait.readable)) return Outcome::Ready;
        // An exceptional condition aborts only when nothing was ready above.
        if (wait.exceptional) return Outcome::Abort;
    }
}

}  // namespace vorlix
