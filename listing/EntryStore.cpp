#include "listing/EntryStore.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vorlix {

namespace {
// Small lists (an upload, a viewed file) take a small block; a long listing
// grows to blocks of about 100 KB.
constexpr size_t kFirstBlock = 8;
constexpr size_t kLargestBlock = 1024;
}  // namespace

EntryStore::EntryStore(EntryStore&& other) noexcept
    : blocks_(std::exchange(other.blocks_, {})), count_(std::exchange(other.count_, 0)) {}

EntryStore& EntryStore::operator=(EntryStore&& other) noexcept {
    if (this != &other) {
        blocks_ = std::exchange(other.blocks_, {});
        count_ = std::exchange(other.count_, 0);
    }
    return *this;
}

DirEntry& EntryStore::Keep(DirEntry&& entry) {
    if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
        const size_t size = blocks_.empty() ? kFirstBlock : std::min(blocks_.back().capacity() * 2, kLargestBlock);
        std::vector<DirEntry> block;
        block.reserve(size);
        blocks_.push_back(std::move(block));
    }
    // Within the reserved room: no allocation, and the move cannot throw.
    std::vector<DirEntry>& block = blocks_.back();
    block.push_back(std::move(entry));
    ++count_;
    return block.back();
}

void EntryStore::Adopt(EntryStore&& other) {
    if (blocks_.empty()) {
        *this = std::move(other);
        return;
    }
    blocks_.reserve(blocks_.size() + other.blocks_.size());
    // Our last block may stay partly filled; new entries go after the
    // adopted ones.
    std::move(other.blocks_.begin(), other.blocks_.end(), std::back_inserter(blocks_));
    count_ += std::exchange(other.count_, 0);
    other.blocks_.clear();
}

void EntryStore::Clear() noexcept {
    blocks_.clear();
    count_ = 0;
}

}  // namespace vorlix
