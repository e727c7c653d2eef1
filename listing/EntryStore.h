#pragma once
// The entries of one list. Each stays at its address for as long as the
// store lives, so rows point at them in any order and a new order moves
// only the rows. They lie side by side in blocks, not in a heap block each:
// a listing of a million entries takes a few hundred allocations and no
// allocator overhead per entry.
#include <cstddef>
#include <vector>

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

    // Keeps `entry` and gives its lasting place. Throws std::bad_alloc when
    // memory runs out; nothing is kept then.
    DirEntry& Keep(DirEntry&& entry);
    // Takes over every entry of `other`, which is left empty; their
    // addresses stay. Throws std::bad_alloc (nothing taken) only when this
    // store holds entries already.
    void Adopt(EntryStore&& other);
    size_t Count() const { return count_; }
    void Clear() noexcept;

private:
    // Each block is reserved once and never grows past it, so its entries
    // never move.
    std::vector<std::vector<DirEntry>> blocks_;
    size_t count_ = 0;
};

}  // namespace vorlix
