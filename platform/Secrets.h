#pragma once
// Passwords in memory: their bytes are overwritten before the string lets
// go of them, and the process cannot be dumped while it may hold one.
#include <optional>
#include <string>

namespace vorlix {

// Zeroes the whole buffer of `secret` (its capacity, where an older,
// longer value may linger) and empties it.
void WipeSecret(std::string& secret);
// The same for a password that may be unset; it is unset afterwards.
void WipeSecret(std::optional<std::string>& secret);

// Wipes a password held for one scope when the scope ends, whichever way.
class WipeOnExit {
public:
    explicit WipeOnExit(std::optional<std::string>& secret) : secret_(secret) {}
    ~WipeOnExit() { WipeSecret(secret_); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    std::optional<std::string>& secret_;
};

// Marks the process not dumpable: no core file, and its memory is closed
// to other processes of the same user. False when the kernel refused.
bool DisableCoreDumps();

}  // namespace vorlix
