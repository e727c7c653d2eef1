#include "listing/EntryStore.h"

#include <utility>

namespace vorlix {

EntryStore::EntryStore(EntryStore&& other) noexcept
    : head_(std::move(other.head_)),
      tail_(std::exchange(other.tail_, nullptr)),
      count_(std::exchange(other.count_, 0)) {}

EntryStore& EntryStore::operator=(EntryStore&& other) noexcept {
    if (this != &other) {
        Clear();
        head_ = std::move(other.head_);
        tail_ = std::exchange(other.tail_, nullptr);
        count_ = std::exchange(other.count_, 0);
    }
    return *this;
}

DirEntry& EntryStore::Keep(DirEntry&& entry) {
    // The chain is linked only once the block is there.
    auto node = std::make_unique<Node>(Node{std::move(entry), nullptr});
    node->next = std::move(head_);
    head_ = std::move(node);
    if (tail_ == nullptr) tail_ = head_.get();
    ++count_;
    return head_->entry;
}

void EntryStore::Adopt(EntryStore&& other) noexcept {
    if (!other.head_) return;
    if (!head_) {
        *this = std::move(other);
        return;
    }
    tail_->next = std::move(other.head_);
    tail_ = std::exchange(other.tail_, nullptr);
    count_ += std::exchange(other.count_, 0);
}

void EntryStore::Clear() noexcept {
    // One node at a time: freeing through the chain's own links would
    // recurse once per entry.
    while (head_) head_ = std::move(head_->next);
    tail_ = nullptr;
    count_ = 0;
}

}  // namespace vorlix
