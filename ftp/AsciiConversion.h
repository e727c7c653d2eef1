#pragma once
// Line ends of ASCII transfers, converted a buffer at a time with the same
// result as converting byte by byte.
#include <cstddef>

namespace vorlix {

// Received text: CR LF becomes LF; any other CR is kept, also one at the
// very end of the data.
class NetworkToLocalText {
public:
    // Converts `n` bytes into `out`, which holds at least n + 1 bytes, and
    // returns how many were written. A CR at the end is held back until the
    // next byte shows what follows it.
    size_t Convert(const char* in, size_t n, char* out);
    // At the end of the data: the CR held back, if any. Returns 0 or 1.
    size_t Finish(char* out);

private:
    bool pendingCR_ = false;
};

// Sent text: every LF goes out as CR LF. `out` holds at least 2 * n bytes;
// returns how many were written.
size_t LocalToNetworkText(const char* in, size_t n, char* out);

}  // namespace vorlix
