#include "platform/Wait.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/BreakSignals.h"

namespace vorlix {

namespace {

struct SignalSource {
    int fd;
    uint32_t signal;
};

std::vector<SignalSource> sources;
int timerFd = -1;
WaitHooks hooks;

bool WindowInputPending() { return hooks.hasPendingInput != nullptr && hooks.hasPendingInput(); }

uint32_t TakePendingBreaks(uint32_t mask) {
    uint32_t want = 0;
    if (mask & SIG_BREAK_C) want |= BREAK_C;
    if (mask & SIG_BREAK_D) want |= BREAK_D;
    const uint32_t got = TakeBreaks(want);
    uint32_t sig = 0;
    if (got & BREAK_C) sig |= SIG_BREAK_C;
    if (got & BREAK_D) sig |= SIG_BREAK_D;
    return sig;
}

void DrainTimer() {
    uint64_t ticks;
    [[maybe_unused]] ssize_t n = read(timerFd, &ticks, sizeof ticks);
}

}  // namespace

void SetWaitHooks(const WaitHooks& installed) { hooks = installed; }

void AddSignalSource(int fd, uint32_t signal) {
    RemoveSignalSource(fd);
    sources.push_back({fd, signal});
}

void RemoveSignalSource(int fd) {
    std::erase_if(sources, [fd](const SignalSource& s) { return s.fd == fd; });
}

void SetTimerRunning(bool on) {
    if (on && timerFd < 0) {
        timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
        if (timerFd < 0) return;
        itimerspec spec{};
        spec.it_interval.tv_sec = 1;
        spec.it_value.tv_sec = 1;
        timerfd_settime(timerFd, 0, &spec, nullptr);
    } else if (!on && timerFd >= 0) {
        close(timerFd);
        timerFd = -1;
    }
}

WaitResult Wait(uint32_t mask, std::span<WaitFd> fds, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    WaitResult result;
    for (;;) {
        std::vector<pollfd> pfds;
        // Layout: [break pipe][timer][signal sources...][caller fds...]
        pfds.push_back({BreakNotifyFd(), POLLIN, 0});
        pfds.push_back({(mask & SIG_TIMER) ? timerFd : -1, POLLIN, 0});
        const size_t firstSource = pfds.size();
        for (const auto& s : sources) pfds.push_back({(mask & s.signal) ? s.fd : -1, POLLIN, 0});
        const size_t firstCaller = pfds.size();
        for (const auto& f : fds) {
            short ev = 0;
            if (f.wantRead) ev |= POLLIN;
            if (f.wantWrite) ev |= POLLOUT;
            if (f.wantExcept) ev |= POLLPRI;
            pfds.push_back({f.fd, ev, 0});
        }

        // Signals already pending end the wait before sleeping.
        result.signals = TakePendingBreaks(mask);
        if ((mask & SIG_WINDOW) && WindowInputPending())
            result.signals |= SIG_WINDOW;

        int sleepMs = -1;
        if (result.signals != 0) {
            sleepMs = 0;
        } else if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            sleepMs = static_cast<int>(std::max<int64_t>(0, left.count()));
        }
        if (hooks.sleep != nullptr) {
            hooks.sleep(pfds, sleepMs);
        } else {
            poll(pfds.data(), pfds.size(), sleepMs);
        }

        result.signals |= TakePendingBreaks(mask);
        if ((mask & SIG_WINDOW) && WindowInputPending())
            result.signals |= SIG_WINDOW;
        if (pfds[1].fd >= 0 && (pfds[1].revents & POLLIN)) {
            DrainTimer();
            result.signals |= SIG_TIMER;
        }
        for (size_t i = firstSource; i < firstCaller; ++i) {
            if (pfds[i].fd >= 0 && (pfds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                result.signals |= sources[i - firstSource].signal;
        }
        result.fdReady = false;
        for (size_t i = 0; i < fds.size(); ++i) {
            const short re = pfds[firstCaller + i].revents;
            fds[i].readable = (re & (POLLIN | POLLHUP)) != 0;
            fds[i].writable = (re & POLLOUT) != 0;
            fds[i].exceptional = (re & (POLLPRI | POLLERR | POLLNVAL)) != 0;
            if (fds[i].readable || fds[i].writable || fds[i].exceptional) result.fdReady = true;
        }
        result.signals &= mask;
        if (result.signals != 0 || result.fdReady) return result;
        if (timeoutMs >= 0 && Clock::now() >= deadline) {
            result.timedOut = true;
            return result;
        }
    }
}

}  // namespace vorlix
