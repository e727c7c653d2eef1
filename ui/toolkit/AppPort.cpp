#include "ui/toolkit/AppPort.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <utility>

#include "platform/UniqueFd.h"
#include "platform/Wait.h"
#include "ui/toolkit/Backend.h"

namespace vorlix::toolkit {

namespace {

std::deque<AppMessage> pending;
// Readable while requests wait, so that every wait for SIG_APP, whatever
// sleeps in it, wakes up.
UniqueFd wakeFd;

// Made before the port opens: a wait already asleep only watches the
// descriptors it started with.
void WatchAppSignal() {
    if (wakeFd.Valid()) return;
    wakeFd.Reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (wakeFd.Valid()) AddSignalSource(wakeFd.Get(), SIG_APP);
}

void RaiseAppSignal() {
    WatchAppSignal();
    if (!wakeFd.Valid()) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wakeFd.Get(), &one, sizeof one);
}

void ClearAppSignal() {
    if (!wakeFd.Valid()) return;
    uint64_t count;
    [[maybe_unused]] const ssize_t n = read(wakeFd.Get(), &count, sizeof count);
}

}  // namespace

bool OpenAppPort(const std::string& appId) {
    if (!ToolkitRunning()) return false;
    WatchAppSignal();
    return CurrentBackend().OpenAppPort(appId);
}

void PostAppMessage(AppMessage message) {
    pending.push_back(std::move(message));
    RaiseAppSignal();
}

bool NextAppMessage(AppMessage& out) {
    if (pending.empty()) {
        ClearAppSignal();
        return false;
    }
    out = std::move(pending.front());
    pending.pop_front();
    return true;
}

bool HideWindow(WindowId window) { return ToolkitRunning() && CurrentBackend().HideWindow(window); }

}  // namespace vorlix::toolkit
