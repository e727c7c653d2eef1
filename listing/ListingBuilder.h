#pragma once
// Collects the entries of one listing as the parsers find them and orders
// them once when the listing ends, so a listing of n lines costs
// O(n log n) rather than one walk of the list per line. The order is the
// one that inserting each entry at InsertPosition would give.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

#include "listing/DirList.h"
#include "listing/EntryStore.h"
#include "listing/ListOrder.h"
#include "listing/OrderKeys.h"

namespace vorlix {

class ListingBuilder {
public:
    // At most `maxEntries` entries are kept; the first one past them is
    // dropped and marks the listing full.
    explicit ListingBuilder(const SortOrder& order, size_t maxEntries = std::numeric_limits<size_t>::max())
        : order_(order), keys_(order), maxEntries_(maxEntries) {}
    ListingBuilder(const ListingBuilder&) = delete;
    ListingBuilder& operator=(const ListingBuilder&) = delete;

    // False, adding nothing, when memory runs out. True, adding nothing,
    // once the listing is full.
    bool Add(std::string_view name, OptionalText date, OptionalText owner, OptionalText group, uint32_t mode,
             int64_t size);
    size_t Count() const { return keys_.Count(); }
    // An entry came past the limit.
    bool Full() const { return full_; }
    // The entries so far, in order; the builder starts a new list, not full.
    std::unique_ptr<DirList> Finish();

private:
    SortOrder order_;
    EntryStore entries_;  // until Finish gives them to the list
    OrderKeys keys_;
    size_t maxEntries_;
    bool full_ = false;
};

}  // namespace vorlix
