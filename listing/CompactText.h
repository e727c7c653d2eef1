#pragma once
// An optional text in sixteen bytes, for the texts a directory entry may
// carry (date, owner, group): a listing of a million entries keeps three of
// them each, and std::optional<std::string> takes forty bytes for one.
// Texts of up to 15 bytes lie in the object itself, longer ones in a block
// of their exact length on the heap.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace vorlix {

class CompactText {
public:
    static constexpr size_t kInlineMax = 15;

    CompactText() noexcept = default;
    CompactText(std::nullopt_t) noexcept {}  // implicit, as std::optional's
    // Throws std::bad_alloc when a long text finds no memory.
    explicit CompactText(std::string_view text) { Assign(text); }
    CompactText(const CompactText& other) { Assign(other); }
    // The moved-from text is unset.
    CompactText(CompactText&& other) noexcept { Take(other); }
    ~CompactText() { reset(); }

    CompactText& operator=(const CompactText& other);
    CompactText& operator=(CompactText&& other) noexcept;
    // `text` may lie in this object's own storage.
    CompactText& operator=(std::string_view text);
    CompactText& operator=(std::nullopt_t) noexcept {
        reset();
        return *this;
    }

    bool has_value() const noexcept { return tag_ != kUnset; }
    explicit operator bool() const noexcept { return has_value(); }
    // The text; empty when unset. It stays valid until the next change.
    std::string_view view() const noexcept;
    std::string_view operator*() const noexcept { return view(); }
    std::string_view value_or(std::string_view fallback) const noexcept { return has_value() ? view() : fallback; }
    void reset() noexcept;

    // Unset equals unset only; a set text never equals std::nullopt.
    friend bool operator==(const CompactText& a, const CompactText& b) noexcept {
        return a.has_value() == b.has_value() && a.view() == b.view();
    }
    friend bool operator==(const CompactText& a, std::string_view b) noexcept { return a.has_value() && a.view() == b; }
    friend bool operator==(const CompactText& a, std::nullopt_t) noexcept { return !a.has_value(); }

    // Quoted, or (unset): for test messages.
    friend std::ostream& operator<<(std::ostream& out, const CompactText& text);

private:
    // tag_: the length of an inline text, kHeap or kUnset. A heap text keeps
    // its block's address in bytes_[0..7] and its length in bytes_[8..14].
    static constexpr uint8_t kHeap = 0x80;
    static constexpr uint8_t kUnset = 0xFF;

    bool OnHeap() const noexcept { return tag_ == kHeap; }
    char* HeapData() const noexcept;
    size_t HeapSize() const noexcept;
    // Into an unset object.
    void Assign(std::string_view text);
    void Assign(const CompactText& other) { if (other.has_value()) Assign(other.view()); }
    void Take(CompactText& other) noexcept;

    alignas(8) unsigned char bytes_[kInlineMax] = {};
    uint8_t tag_ = kUnset;
};

static_assert(sizeof(CompactText) == 16);

}  // namespace vorlix
