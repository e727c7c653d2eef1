/*
 * Builds the program's blocking wait on poll(), or on a sleep lent by the window toolkit through
 * hooks. Module-level state holds the registered descriptor sources, the pending one-shot alarms,
 * the optional one-second timerfd and the hooks; the source, alarm and timer calls change this
 * state between waits. Each pass of Wait builds a pollfd array from that state and the caller's
 * descriptors, collects the signals already pending, sleeps, collects again, and maps the poll
 * results back to signal bits and WaitFd flags. Breaks and alarms outside the mask are not taken
 * and stay for a later wait.
 */
#include "platform/Wait.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "platform/BreakSignals.h"
#include "platform/ChildReaper.h"
#include "platform/UniqueFd.h"

namespace vorlix {

namespace {

using Clock = std::chrono::steady_clock;

struct SignalSource {
    int fd;
    uint32_t signal;
    uint32_t events;
};

struct SignalAlarm {
    uint32_t signal;
    Clock::time_point due;
};

// Each descriptor appears at most once, because AddSignalSource removes an earlier entry for the
// same fd before adding.
std::vector<SignalSource> sources;
// There is at most one alarm per signal, because SetSignalAlarm removes the old one first.
std::vector<SignalAlarm> alarms;
UniqueFd timerFd;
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
    // PeekBreaks leaves the termination break in place, so SIG_TERM is reported again by every
    // wait that watches it.
    if ((mask & SIG_TERM) && PeekBreaks(BREAK_TERM)) sig |= SIG_TERM;
    return sig;
}

short PollEvents(uint32_t events) {
    short ev = 0;
    if (events & SOURCE_READABLE) ev |= POLLIN;
    if (events & SOURCE_WRITABLE) ev |= POLLOUT;
    return ev;
}

// The alarms among `mask` that are due, removed from the list.
uint32_t TakeDueAlarms(uint32_t mask) {
    const auto now = Clock::now();
    uint32_t sig = 0;
    std::erase_if(alarms, [&](const SignalAlarm& a) {
        // An alarm whose signal is outside the mask stays in the list, even when due.
        if (!(mask & a.signal) || a.due > now) return false;
        sig |= a.signal;
        return true;
    });
    return sig;
}

// The earliest due time of an alarm among `mask`, if any.
std::optional<Clock::time_point> NextAlarm(uint32_t mask) {
    std::optional<Clock::time_point> next;
    for (const auto& a : alarms) {
        if ((mask & a.signal) && (!next || a.due < *next)) next = a.due;
    }
    return next;
}

void DrainTimer() {
    uint64_t ticks;
    // Reading the 8-byte expiry count clears the timerfd's readiness; without this read, poll
    // would report the timer at once on every later pass. Missed ticks are counted but still raise
    // SIG_TIMER only once.
    [[maybe_unused]] ssize_t n = read(timerFd.Get(), &ticks, sizeof ticks);
}

}  // namespace

void SetWaitHooks(const WaitHooks& installed) { hooks = installed; }

void AddSignalSource(int fd, uint32_t signal, uint32_t events) {
    RemoveSignalSource(fd);
    sources.push_back({fd, signal, events});
}

void WatchSignalSource(int fd, uint32_t events) {
    for (auto& s : sources) {
        if (s.fd == fd) s.events = events;
    }
}

void RemoveSignalSource(int fd) {
    std::erase_if(sources, [fd](const SignalSource& s) { return s.fd == fd; });
}

void SetSignalAlarm(uint32_t signal, int ms) {
    std::erase_if(alarms, [signal](const SignalAlarm& a) { return a.signal == signal; });
    if (ms >= 0) alarms.push_back({signal, Clock::now() + std::chrono::milliseconds(ms)});
}

void SetTimerRunning(bool on) {
    if (on && !timerFd.Valid()) {
        // The descriptor is nonblocking, so DrainTimer cannot hang when no expiry is pending; if
        // creation fails, the timer simply stays off.
        timerFd.Reset(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK));
        if (!timerFd.Valid()) return;
        itimerspec spec{};
        spec.it_interval.tv_sec = 1;
        spec.it_value.tv_sec = 1;
        timerfd_settime(timerFd.Get(), 0, &spec, nullptr);
    } else if (!on) {
        timerFd.Reset();
    }
}

WaitResult Wait(uint32_t mask, std::span<WaitFd> fds, int timeoutMs) {
    // With a negative timeout this deadline is computed but only consulted when timeoutMs >= 0.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    WaitResult result;
    for (;;) {
        std::vector<pollfd> pfds;
        // Layout: [break pipe][timer][signal sources...][caller fds...]
        pfds.push_back({BreakNotifyFd(), POLLIN, 0});
        // A negative fd makes poll skip the entry while keeping the layout fixed, so pfds[1] is
        // always the timer and the source entries line up with sources by index.
        pfds.push_back({(mask & SIG_TIMER) ? timerFd.Get() : -1, POLLIN, 0});
        const size_t firstSource = pfds.size();
        for (const auto& s : sources) {
            const bool watched = (mask & s.signal) && s.events != 0;
            pfds.push_back({watched ? s.fd : -1, PollEvents(s.events), 0});
        }
        const size_t firstCaller = pfds.size();
        for (const auto& f : fds) {
            short ev = 0;
            if (f.wantRead) ev |= POLLIN;
            if (f.wantWrite) ev |= POLLOUT;
            if (f.wantExcept) ev |= POLLPRI;
            pfds.push_back({f.fd, ev, 0});
        }

        // Signals already pending end the wait before sleeping.
        result.signals = TakePendingBreaks(mask) | TakeDueAlarms(mask);
        // After the wake-up pipe was emptied: a child that ends from here on
        // wakes the sleep below. Reaping ends no wait.
        ReapIfAChildEnded();
        if ((mask & SIG_WINDOW) && WindowInputPending())
            result.signals |= SIG_WINDOW;

        // Sleep until the caller's time limit or the next alarm, whichever
        // comes first.
        std::optional<Clock::time_point> wakeAt = NextAlarm(mask);
        if (timeoutMs >= 0 && (!wakeAt || deadline < *wakeAt)) wakeAt = deadline;
        int sleepMs = -1;
        // Signals already in hand still go through a zero-length poll, so descriptor readiness is
        // reported in the same result.
        if (result.signals != 0) {
            sleepMs = 0;
        } else if (wakeAt) {
            // The remaining time is rounded up so the sleep does not end just before the alarm and
            // cost an empty pass; for example, 2.3 ms left sleeps 3 ms.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wakeAt - Clock::now());
            sleepMs = static_cast<int>(std::max<int64_t>(0, left.count()));
        }
        if (hooks.sleep != nullptr) {
            hooks.sleep(pfds, sleepMs);
        } else {
            poll(pfds.data(), pfds.size(), sleepMs);
        }

        result.signals |= TakePendingBreaks(mask) | TakeDueAlarms(mask);
        ReapIfAChildEnded();
        if ((mask & SIG_WINDOW) && WindowInputPending())
            result.signals |= SIG_WINDOW;
        if (pfds[1].fd >= 0 && (pfds[1].revents & POLLIN)) {
            DrainTimer();
            result.signals |= SIG_TIMER;
        }
        for (size_t i = firstSource; i < firstCaller; ++i) {
            // A hang-up or error marks a source ready whatever it is watched for.
            if (pfds[i].fd >= 0 && (pfds[i].revents & (POLLIN | POLLOUT | POLLHUP | POLLERR)))
                result.signals |= sources[i - firstSource].signal;
        }
        result.fdReady = false;
        for (size_t i = 0; i < fds.size(); ++i) {
            const short re = pfds[firstCaller + i].revents;
            fds[i].readable = (re & (POLLIN | POLLHUP)) != 0;
            fds[i].writable = (re & POLLOUT) != 0;
            // POLLNVAL, for a descriptor that is not open, is reported as exceptional rather than
            // ignored.
            fds[i].exceptional = (re & (POLLPRI | POLLERR | POLLNVAL)) != 0;
            if (fds[i].readable || fds[i].writable || fds[i].exceptional) result.fdReady = true;
        }
        result.signals &= mask;
        if (result.signals != 0 || result.fdReady) return result;
        // Without a limit the loop continues: a wake-up that yielded nothing for the caller, such
        // as a reaped child or a toolkit event, sleeps again.
        if (timeoutMs >= 0 && Clock::now() >= deadline) {
            result.timedOut = true;
            return result;
        }
    }
}

}  // namespace vorlix
