#pragma once
// Break C (SIGINT, SIGTERM) and break D (SIGQUIT), delivered the way the
// original design expects: as pending bits that the one wait notices.
#include <cstdint>

namespace vorlix {

enum BreakBits : uint32_t {
    BREAK_C = 1u << 0,
    BREAK_D = 1u << 1,
};

// Installs the handlers; idempotent.
void InstallBreakHandlers();
// Descriptor that becomes readable when a break arrives (for the wait).
int BreakNotifyFd();
// Returns the pending bits among `mask` and clears them (SetSignal-like).
uint32_t TakeBreaks(uint32_t mask);
// Returns the pending bits among `mask` without clearing them.
uint32_t PeekBreaks(uint32_t mask);
// Raises bits as if the signal had arrived (used by tests and by quit paths).
void RaiseBreaks(uint32_t bits);

}  // namespace vorlix
