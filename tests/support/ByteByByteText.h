#pragma once
// Line-end conversion of ASCII transfers done the slow, obvious way, one
// byte at a time over the whole data: the yardstick for the buffered
// converters.
#include <string>
#include <string_view>

namespace vorlix::test {

// Received text: a CR followed by LF becomes the LF; a CR followed by
// anything else (another CR too) or by the end of the data is kept.
inline std::string ByteByByteToLocal(std::string_view in) {
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') continue;
        out.push_back(in[i]);
    }
    return out;
}

// Sent text: every LF goes out as CR LF.
inline std::string ByteByByteToNetwork(std::string_view in) {
    std::string out;
    for (const char c : in) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

}  // namespace vorlix::test
