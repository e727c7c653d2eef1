#include "platform/BreakSignals.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vorlix {

namespace {
std::atomic<uint32_t> pendingBreaks{0};
int notifyPipe[2] = {-1, -1};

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

void RaiseBreaks(uint32_t bits) {
    pendingBreaks.fetch_or(bits);
    Notify();
}

}  // namespace vorlix
