// The .mo layout: a header of 32-bit words (magic, revision, message count,
// offsets of the original and translation tables), then per table one
// (length, offset) pair per message. The hash table is not needed: the
// caller looks messages up in its own map.
#include "platform/MoFile.h"

#include <cstdint>

namespace vorlix {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;
constexpr uint64_t kHeaderBytes = 28;
constexpr uint64_t kPairBytes = 8;

class MoReader {
public:
    explicit MoReader(std::string_view file) : file_(file) {}

    bool ReadHeader() {
        if (file_.size() < kHeaderBytes) {
            return false;
        }
        uint32_t magic = Word(0, false);
        if (magic != kMagic && magic != kMagicSwapped) {
            return false;
        }
        swapped_ = magic == kMagicSwapped;
        // Major revisions 0 and 1 share the tables read here; 1 only adds
        // system-dependent strings, which we do not use.
        if ((Word(4) >> 16) > 1) {
            return false;
        }
        count_ = Word(8);
        originals_ = Word(12);
        translations_ = Word(16);
        return TableFits(originals_) && TableFits(translations_);
    }

    uint32_t Count() const { return count_; }

    std::optional<MoMessage> Message(uint32_t index) const {
        std::optional<std::string_view> original = String(originals_ + index * kPairBytes);
        std::optional<std::string_view> translation = String(translations_ + index * kPairBytes);
        if (!original || !translation) {
            return std::nullopt;
        }
        return MoMessage{*original, *translation};
    }

private:
    // The caller has checked that four bytes at `at` lie inside the file.
    uint32_t Word(uint64_t at, bool swapped) const {
        auto byte = [&](uint64_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(file_[at + i])); };
        if (swapped) {
            return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        }
        return byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
    }
    uint32_t Word(uint64_t at) const {
        // Words are in the writer's byte order, which the magic number told.
        return Word(at, swapped_);
    }

    bool TableFits(uint64_t offset) const {
        return offset + count_ * kPairBytes <= file_.size();
    }

    std::optional<std::string_view> String(uint64_t pair) const {
        uint64_t length = Word(pair);
        uint64_t offset = Word(pair + 4);
        if (offset + length > file_.size()) {
            return std::nullopt;
        }
        return file_.substr(offset, length);
    }

    std::string_view file_;
    bool swapped_ = false;
    uint32_t count_ = 0;
    uint64_t originals_ = 0;
    uint64_t translations_ = 0;
};

}  // namespace

std::optional<std::vector<MoMessage>> ReadMoFile(std::string_view file) {
    MoReader reader(file);
    if (!reader.ReadHeader()) {
        return std::nullopt;
    }
    std::vector<MoMessage> messages;
    messages.reserve(reader.Count());
    for (uint32_t i = 0; i < reader.Count(); ++i) {
        std::optional<MoMessage> message = reader.Message(i);
        if (!message) {
            return std::nullopt;
        }
        messages.push_back(*message);
    }
    return messages;
}

}  // namespace vorlix
