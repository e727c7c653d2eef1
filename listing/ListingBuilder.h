#pragma once
// Collects the entries of one listing as the parsers find them and orders
// them once when the listing ends, so a listing of n lines costs
// O(n log n) rather than one walk of the list per line. The order is the
// one that inserting each entry at InsertPosition would give.
#include <cstdint>
#include <memory>
#include <string_view>

#include "listing/DirList.h"
#include "listing/ListOrder.h"
#include "listing/OrderKeys.h"

namespace vorlix {

class ListingBuilder {
public:
    explicit ListingBuilder(const SortOrder& order) : order_(order), keys_(order) {}
    ListingBuilder(const ListingBuilder&) = delete;
    ListingBuilder& operator=(const ListingBuilder&) = delete;
    ~ListingBuilder();

    // False, adding nothing, when memory runs out.
    bool Add(std::string_view name, OptionalText date, OptionalText owner, OptionalText group, uint32_t mode,
             int64_t size);
    size_t Count() const { return keys_.Count(); }
    // The entries so far, in order; the builder starts a new list.
    std::unique_ptr<DirList> Finish();

private:
    SortOrder order_;
    OrderKeys keys_;  // holds the entries until Finish gives them to rows
};

}  // namespace vorlix
