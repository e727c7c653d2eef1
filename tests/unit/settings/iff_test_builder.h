#pragma once
// Writes IFF files byte by byte for the reader and import tests.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vorlix::test {

using Bytes = std::vector<uint8_t>;

inline void Put32(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

inline void Put16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

inline void PutId(Bytes& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

// A chunk with its header, padded to an even length.
inline Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out;
    PutId(out, id);
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) out.push_back(0);
    return out;
}

// A FORM holding the given chunks (each already made by Chunk()).
inline Bytes Form(const char* type, const std::vector<Bytes>& chunks) {
    Bytes inner;
    PutId(inner, type);
    for (const Bytes& chunk : chunks) inner.insert(inner.end(), chunk.begin(), chunk.end());
    Bytes out;
    PutId(out, "FORM");
    Put32(out, static_cast<uint32_t>(inner.size()));
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

inline Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A read-only stream over the bytes (not empty: fmemopen refuses that).
class MemoryStream {
public:
    explicit MemoryStream(const Bytes& bytes) : copy_(bytes) {
        stream_ = fmemopen(copy_.data(), copy_.size(), "rb");
    }
    ~MemoryStream() {
        if (stream_ != nullptr) std::fclose(stream_);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    std::FILE* get() const { return stream_; }

private:
    Bytes copy_;
    std::FILE* stream_ = nullptr;
};

}  // namespace vorlix::test
