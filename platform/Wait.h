#pragma once
// The one wait of the program. Everything that sleeps (the main loop, a
// transfer, a reply being read, a modal window) sleeps here, so window
// input, breaks, the timer and the scripting port are always noticed. An
// adopted child that ends (ChildReaper.h) is reaped here, in whichever wait
// is sleeping, without ending it.
#include <poll.h>

#include <cstdint>
#include <span>

namespace vorlix {

enum WaitSignal : uint32_t {
    SIG_WINDOW = 1u << 0,   // toolkit input events are queued
    SIG_BREAK_C = 1u << 1,  // SIGINT, and SIGTERM while it is pending
    SIG_BREAK_D = 1u << 2,  // SIGQUIT
    SIG_TIMER = 1u << 3,    // the one-second timer ticked
    SIG_SCRIPT = 1u << 4,   // a scripting-port descriptor is ready, or its alarm rang
    SIG_APP = 1u << 5,      // application messages (the desktop over D-Bus)
    SIG_HELP = 1u << 6,     // help viewer messages (later)
    // SIGTERM is pending: the program is to end. Never taken, so every wait
    // that watches it ends, until the program does; for the windows that
    // wait outside an operation and do not watch break C.
    SIG_TERM = 1u << 7,
};

// What an operation's wait serves besides its sockets: the windows, help
// and the desktop, so that "Abort" and "Quit" are never left unanswered.
inline constexpr uint32_t kOperationInputSignals = SIG_WINDOW | SIG_HELP | SIG_APP;

struct WaitFd {
    int fd = -1;
    bool wantRead = false;
    bool wantWrite = false;
    bool wantExcept = false;
    // Filled by Wait.
    bool readable = false;
    bool writable = false;
    bool exceptional = false;  // error or hang-up reported for the descriptor
};

struct WaitResult {
    uint32_t signals = 0;  // the signals among the mask that fired (and were taken)
    bool fdReady = false;  // at least one WaitFd has a result flag set
    bool timedOut = false;
};

// Sleeps until a signal in `mask` is pending, one of `fds` is ready, or
// `timeoutMs` passes (-1 waits without limit). Signals returned are cleared;
// signals outside `mask` stay pending for a later wait.
WaitResult Wait(uint32_t mask, std::span<WaitFd> fds = {}, int timeoutMs = -1);

// What a signal source is watched for. An error or hang-up of a watched
// descriptor counts as ready; a source watched for nothing never fires.
enum SourceEvents : uint32_t {
    SOURCE_READABLE = 1u << 0,
    SOURCE_WRITABLE = 1u << 1,
};

// Descriptors whose readiness raises a signal (the scripting port's
// listening socket and its clients register under SIG_SCRIPT).
void AddSignalSource(int fd, uint32_t signal, uint32_t events = SOURCE_READABLE);
// Changes what the registered source `fd` is watched for.
void WatchSignalSource(int fd, uint32_t events);
void RemoveSignalSource(int fd);

// Raises `signal` once, `ms` from now (0: at the next wait that takes it),
// replacing an earlier alarm of that signal; a negative `ms` cancels it.
// Like any signal it stays pending until a wait takes it.
void SetSignalAlarm(uint32_t signal, int ms);

// The one-second timer; while on, SIG_TIMER fires once a second.
void SetTimerRunning(bool on);

// The window toolkit sits above this layer; while it runs it lends the wait
// its sleep (which also serves the toolkit's own events) and says whether
// window input is queued. Without hooks the wait is a plain poll().
struct WaitHooks {
    bool (*hasPendingInput)() = nullptr;
    void (*sleep)(std::span<pollfd> fds, int timeoutMs) = nullptr;
};
void SetWaitHooks(const WaitHooks& hooks);

}  // namespace vorlix
