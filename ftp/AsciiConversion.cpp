/*
 * Converts line ends of ASCII transfers a whole buffer at a time. Received CR LF becomes LF
 * through a converter that carries a trailing CR over to its next call. Sent LF becomes CR LF
 * without any state.
 */
#include "ftp/AsciiConversion.h"

#include <cstring>

namespace vorlix {

size_t NetworkToLocalText::Convert(const char* in, size_t n, char* out) {
    char* o = out;
    const char* end = in + n;
    // A CR held back from the last buffer is settled by this buffer's first byte: before LF both
    // become one LF, otherwise the CR is written and that byte is handled in the loop.
    if (pendingCR_ && in < end) {
        pendingCR_ = false;
        if (*in == '\n') {
            *o++ = '\n';
            ++in;
        } else {
            *o++ = '\r';
        }
    }
    while (in < end) {
        // Each run of bytes up to the next CR is copied in one step.
        const void* cr = std::memchr(in, '\r', static_cast<size_t>(end - in));
        const char* stop = cr != nullptr ? static_cast<const char*>(cr) : end;
        std::memcpy(o, in, static_cast<size_t>(stop - in));
        o += stop - in;
        in = stop;
        if (in == end) break;
        // A CR: look at the byte after it, or hold it back.
        if (in + 1 == end) {
            // Example: a buffer ending in "a" CR writes only "a" and holds the CR; if the next
            // buffer starts with LF, that call writes a single LF.
            pendingCR_ = true;
            break;
        }
        if (in[1] == '\n') {
            *o++ = '\n';
            in += 2;
        } else {
            *o++ = '\r';
            ++in;
        }
    }
    return static_cast<size_t>(o - out);
}

size_t NetworkToLocalText::Finish(char* out) {
    if (!pendingCR_) return 0;
    pendingCR_ = false;
    *out = '\r';
    return 1;
}

size_t LocalToNetworkText(const char* in, size_t n, char* out) {
    char* o = out;
    const char* end = in + n;
    while (in < end) {
        // Each LF adds one byte, so the output is at most 2 * n bytes.
        const void* lf = std::memchr(in, '\n', static_cast<size_t>(end - in));
        const char* stop = lf != nullptr ? static_cast<const char*>(lf) : end;
        std::memcpy(o, in, static_cast<size_t>(stop - in));
        o += stop - in;
        in = stop;
        if (in == end) break;
        *o++ = '\r';
        *o++ = '\n';
        ++in;
    }
    return static_cast<size_t>(o - out);
}

}  // namespace vorlix
