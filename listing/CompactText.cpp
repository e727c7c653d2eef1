/*
 * Stores a CompactText either inline, with tag_ holding the length (0 to 15), or in an exact-size
 * new[] block whose address fills the first pointer-sized bytes and whose length sits in the next
 * seven, least significant first, with tag_ set to kHeap. Assign fills only an unset object; the
 * assignments build a complete copy first and move it in through Take, so a failed allocation
 * leaves the target as it was.
 */
#include "listing/CompactText.h"

#include <cstring>
#include <new>
#include <ostream>
#include <utility>

namespace vorlix {

namespace {
// The length of a heap text takes seven bytes; no block comes near that.
constexpr size_t kLengthBytes = 7;
constexpr size_t kPointerBytes = sizeof(char*);
static_assert(kPointerBytes + kLengthBytes <= CompactText::kInlineMax);
constexpr uint64_t kMaxHeapSize = (uint64_t{1} << (8 * kLengthBytes)) - 1;
}  // namespace

char* CompactText::HeapData() const noexcept {
    char* data = nullptr;
    // Copied out rather than cast, so bytes_ needs to hold no char* object.
    std::memcpy(&data, bytes_, kPointerBytes);
    return data;
}

size_t CompactText::HeapSize() const noexcept {
    uint64_t size = 0;
    // Reads the length bytes from the highest down, undoing Assign's lowest-first order.
    for (size_t i = kLengthBytes; i-- > 0;) size = (size << 8) | bytes_[kPointerBytes + i];
    return static_cast<size_t>(size);
}

std::string_view CompactText::view() const noexcept {
    if (OnHeap()) return {HeapData(), HeapSize()};
    // kUnset is 0xFF, which must not be taken as a length.
    if (!has_value()) return {};
    return {reinterpret_cast<const char*>(bytes_), tag_};
}

void CompactText::reset() noexcept {
    if (OnHeap()) delete[] HeapData();
    tag_ = kUnset;
}

void CompactText::Assign(std::string_view text) {
    if (text.size() <= kInlineMax) {
        if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
        tag_ = static_cast<uint8_t>(text.size());
        return;
    }
    // A length wider than seven bytes would not fit the length field.
    if (text.size() > kMaxHeapSize) throw std::bad_alloc();
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    std::memcpy(bytes_, &data, kPointerBytes);
    uint64_t size = text.size();
    for (size_t i = 0; i < kLengthBytes; ++i, size >>= 8)
        bytes_[kPointerBytes + i] = static_cast<unsigned char>(size & 0xFF);
    tag_ = kHeap;
}

void CompactText::Take(CompactText& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    tag_ = other.tag_;
    other.tag_ = kUnset;  // the block, if any, is ours now
}

CompactText& CompactText::operator=(const CompactText& other) {
    if (this != &other) *this = CompactText(other);
    return *this;
}

CompactText& CompactText::operator=(CompactText&& other) noexcept {
    if (this != &other) {
        reset();
        Take(other);
    }
    return *this;
}

CompactText& CompactText::operator=(std::string_view text) {
    // Copied before the old text goes: `text` may be part of it.
    CompactText copy(text);
    return *this = std::move(copy);
}

std::ostream& operator<<(std::ostream& out, const CompactText& text) {
    if (!text.has_value()) return out << "(unset)";
    return out << '"' << text.view() << '"';
}

}  // namespace vorlix
