#include "platform/BreakSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vorlix {

namespace {
std::atomic<uint32_t> pendingBreaks{0};
std::atomic<bool> childEnded{false};
// Open until the process ends, so no owner closes it: a signal handler may
// write to it at any moment, even while the program exits.
int notifyPipe[2] = {-1, -1};
// Whatever handled SIGCHLD before us (a library's child watcher) still
// hears of it.
struct sigaction previousChildAction {};

void Notify() {
    if (notifyPipe[1] >= 0) {
        const char byte = 0;
        // A full pipe already means "pending"; the result does not matter.
        [[maybe_unused]] ssize_t n = write(notifyPipe[1], &byte, 1);
    }
}

void OnSignal(int sig) {
    const int savedErrno = errno;
    pendingBreaks.fetch_or(sig == SIGQUIT ? BREAK_D : sig == SIGTERM ? BREAK_TERM : BREAK_C);
    Notify();
    errno = savedErrno;
}

void OnChildEnded(int sig, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    childEnded.store(true);
    Notify();
    if (previousChildAction.sa_flags & SA_SIGINFO) {
        if (previousChildAction.sa_sigaction != nullptr) previousChildAction.sa_sigaction(sig, info, context);
    } else if (previousChildAction.sa_handler != SIG_DFL && previousChildAction.sa_handler != SIG_IGN) {
        previousChildAction.sa_handler(sig);
    }
    errno = savedErrno;
}

// The bits among `mask` that `pending` answers for.
uint32_t Answered(uint32_t pending, uint32_t mask) {
    uint32_t got = pending & mask;
    if ((pending & BREAK_TERM) && (mask & BREAK_C)) got |= BREAK_C;
    return got;
}

void DrainPipe() {
    char buf[64];
    while (notifyPipe[0] >= 0 && read(notifyPipe[0], buf, sizeof buf) > 0) {
    }
}
}  // namespace

void InstallBreakHandlers() {
    if (notifyPipe[0] >= 0) return;
    if (pipe2(notifyPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        notifyPipe[0] = notifyPipe[1] = -1;
    }
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGQUIT, &sa, nullptr);
    // Stopped and continued children are no news; ended ones are reaped.
    struct sigaction child {};
    child.sa_sigaction = OnChildEnded;
    sigemptyset(&child.sa_mask);
    child.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &child, &previousChildAction);
    // A peer that goes away must not kill us; send() reports EPIPE instead.
    signal(SIGPIPE, SIG_IGN);
}

int BreakNotifyFd() { return notifyPipe[0]; }

uint32_t TakeBreaks(uint32_t mask) {
    DrainPipe();
    // Bits outside the mask stay pending in the word; every wait checks the
    // word before it sleeps, so the drained pipe loses nothing.
    return Answered(pendingBreaks.fetch_and(~mask), mask);
}

uint32_t PeekBreaks(uint32_t mask) { return Answered(pendingBreaks.load(), mask); }

bool TakeChildEnded() { return childEnded.exchange(false); }

void RaiseBreaks(uint32_t bits) {
    pendingBreaks.fetch_or(bits);
    Notify();
}

}  // namespace vorlix
