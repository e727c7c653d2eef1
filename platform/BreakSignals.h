#pragma once
// Break C (SIGINT), break D (SIGQUIT) and termination (SIGTERM), delivered
// as pending bits that the one wait notices. SIGCHLD wakes the wait the same
// way but is no break: it only tells that a child has ended.
#include <cstdint>

namespace vorlix {

enum BreakBits : uint32_t {
    BREAK_C = 1u << 0,
    BREAK_D = 1u << 1,
    // SIGTERM: the program is to end. It stays pending until taken by name
    // and meanwhile counts as break C wherever break C is asked for, so that
    // every wait, however many follow, ends the operation at once and the
    // main loop ends.
    BREAK_TERM = 1u << 2,
};

// Installs the handlers; idempotent.
void InstallBreakHandlers();
// Descriptor that becomes readable when a break arrives or a child ends
// (for the wait).
int BreakNotifyFd();
// Returns the pending bits among `mask` and clears them (SetSignal-like);
// a pending BREAK_TERM also answers for BREAK_C and is cleared only when
// `mask` names it.
uint32_t TakeBreaks(uint32_t mask);
// Returns the pending bits among `mask` without clearing them.
uint32_t PeekBreaks(uint32_t mask);
// Raises bits as if the signal had arrived (used by tests and by quit paths).
void RaiseBreaks(uint32_t bits);
// Whether a child has ended (SIGCHLD) since the last call; clears it. Kept
// apart from the break bits, so no break mask ever answers for it.
bool TakeChildEnded();

}  // namespace vorlix
