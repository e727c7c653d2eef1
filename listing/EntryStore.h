#pragma once
// The entries of one list. Each stays at its address for as long as the
// store lives, so rows point at them in any order and a new order moves
// only the rows. Each entry has a heap block of its own, chained to the
// next: the link fits in the allocator's 128-byte block beside the entry,
// so owning the entries costs no memory per entry, and a listing read again
// reuses the blocks of the one it replaces.
#include <cstddef>
#include <memory>

#include "listing/DirEntry.h"

namespace vorlix {

class EntryStore {
public:
    EntryStore() = default;
    EntryStore(const EntryStore&) = delete;
    EntryStore& operator=(const EntryStore&) = delete;
    // The moved-from store is empty.
    EntryStore(EntryStore&& other) noexcept;
    EntryStore& operator=(EntryStore&& other) noexcept;
    ~EntryStore() { Clear(); }

    // Keeps `entry` and gives its lasting place. Throws std::bad_alloc when
    // memory runs out; nothing is kept then.
    DirEntry& Keep(DirEntry&& entry);
    // Takes over every entry of `other`, which is left empty; their
    // addresses stay.
    void Adopt(EntryStore&& other) noexcept;
    size_t Count() const { return count_; }
    void Clear() noexcept;

private:
    struct Node {
        DirEntry entry;
        std::unique_ptr<Node> next;
    };
    // One allocator block as for the entry alone (112 bytes and its header).
    static_assert(sizeof(Node) <= 120);

    std::unique_ptr<Node> head_;  // the newest entry
    Node* tail_ = nullptr;        // the oldest: adopted chains go after it
    size_t count_ = 0;
};

}  // namespace vorlix
