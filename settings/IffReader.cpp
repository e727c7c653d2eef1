#include "settings/IffReader.h"

#include <array>
#include <climits>

namespace vorlix {

namespace {
constexpr uint32_t kFormId = MakeIffId('F', 'O', 'R', 'M');
constexpr size_t kHeaderSize = 8;     // id and size
constexpr uint64_t kFormTypeSize = 4;
}  // namespace

std::optional<uint32_t> ReadBigEndian32(std::span<const uint8_t> bytes, size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 4) return std::nullopt;
    return (static_cast<uint32_t>(bytes[offset]) << 24) | (static_cast<uint32_t>(bytes[offset + 1]) << 16) |
           (static_cast<uint32_t>(bytes[offset + 2]) << 8) | static_cast<uint32_t>(bytes[offset + 3]);
}

std::optional<uint16_t> ReadBigEndian16(std::span<const uint8_t> bytes, size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 2) return std::nullopt;
    return static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

IffReader::IffReader(std::FILE* stream, size_t maxChunkSize) : stream_(stream), maxChunkSize_(maxChunkSize) {}

bool IffReader::ReadExactly(uint8_t* into, size_t count) {
    return count == 0 || std::fread(into, 1, count, stream_) == count;
}

// Seeks where it can; streams that cannot seek are read and discarded.
bool IffReader::Skip(uint64_t count) {
    if (count == 0) return true;
    if (count <= static_cast<uint64_t>(LONG_MAX) && std::fseek(stream_, static_cast<long>(count), SEEK_CUR) == 0) {
        return true;
    }
    std::array<uint8_t, 4096> scratch{};
    while (count > 0) {
        const size_t step = count < scratch.size() ? static_cast<size_t>(count) : scratch.size();
        if (!ReadExactly(scratch.data(), step)) return false;
        count -= step;
    }
    return true;
}

std::optional<uint32_t> IffReader::ReadFormHeader() {
    std::array<uint8_t, kHeaderSize + kFormTypeSize> header{};
    if (!ReadExactly(header.data(), header.size())) return std::nullopt;
    const std::span<const uint8_t> bytes(header);
    const uint32_t id = *ReadBigEndian32(bytes, 0);
    const uint32_t size = *ReadBigEndian32(bytes, 4);
    if (id != kFormId || size < kFormTypeSize) return std::nullopt;
    formRemaining_ = size - kFormTypeSize;
    return *ReadBigEndian32(bytes, 8);
}

std::optional<IffChunk> IffReader::NextChunk() {
    if (formRemaining_ < kHeaderSize) return std::nullopt;
    std::array<uint8_t, kHeaderSize> header{};
    if (!ReadExactly(header.data(), header.size())) {
        formRemaining_ = 0;
        return std::nullopt;
    }
    formRemaining_ -= kHeaderSize;

    IffChunk chunk;
    chunk.id = *ReadBigEndian32(header, 0);
    chunk.size = *ReadBigEndian32(header, 4);
    if (chunk.size > formRemaining_) {
        // The chunk claims more than its FORM holds: nothing after it can be
        // trusted, so this is the last chunk.
        formRemaining_ = 0;
        return chunk;
    }

    // Odd-sized chunks are followed by a pad byte, unless the FORM ends.
    const uint64_t padded = chunk.size + (chunk.size & 1U);
    const uint64_t consumed = padded <= formRemaining_ ? padded : chunk.size;
    formRemaining_ -= consumed;

    if (chunk.size > maxChunkSize_) {
        if (!Skip(consumed)) formRemaining_ = 0;
        return chunk;
    }
    // A fresh vector rather than resize(): GCC 12's optimiser reports a null
    // dereference inside resize() that cannot happen.
    chunk.body = std::vector<uint8_t>(static_cast<size_t>(chunk.size));
    if (!ReadExactly(chunk.body.data(), chunk.body.size())) {
        // The stream ended inside the chunk.
        chunk.body.clear();
        formRemaining_ = 0;
        return chunk;
    }
    chunk.whole = true;
    if (!Skip(consumed - chunk.size)) formRemaining_ = 0;
    return chunk;
}

}  // namespace vorlix
