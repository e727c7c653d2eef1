#pragma once
// A small reader of IFF files: one FORM and the chunks directly inside it,
// in file order. It reads from a stdio stream, never past the end of the
// FORM or of the stream, and only loads chunks up to a size limit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

namespace vorlix {

constexpr uint32_t MakeIffId(char a, char b, char c, char d) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(d));
}

// Big-endian numbers inside a buffer; none when they would reach past it.
std::optional<uint32_t> ReadBigEndian32(std::span<const uint8_t> bytes, size_t offset);
std::optional<uint16_t> ReadBigEndian16(std::span<const uint8_t> bytes, size_t offset);

struct IffChunk {
    uint32_t id = 0;
    uint32_t size = 0;          // as the chunk header declares it
    bool whole = false;         // body holds all `size` bytes
    std::vector<uint8_t> body;  // empty unless whole
};

class IffReader {
public:
    // The stream stays owned by the caller. Chunks larger than
    // `maxChunkSize` are skipped rather than loaded.
    IffReader(std::FILE* stream, size_t maxChunkSize);

    // Reads the FORM header; returns the form type, or none when the stream
    // does not start with a FORM.
    std::optional<uint32_t> ReadFormHeader();

    // The next chunk of the FORM, or none at the end of the FORM or of the
    // stream. A chunk over the size limit, or cut short by the end of the
    // FORM or the stream, comes back with `whole` clear.
    std::optional<IffChunk> NextChunk();

private:
    bool ReadExactly(uint8_t* into, size_t count);
    bool Skip(uint64_t count);

    std::FILE* stream_;
    size_t maxChunkSize_;
    uint64_t formRemaining_ = 0;  // bytes of the FORM not yet consumed
};

}  // namespace vorlix
