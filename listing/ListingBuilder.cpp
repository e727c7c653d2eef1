/*
 * Keeps each entry in the builder's store and its key in OrderKeys. Finish sorts the keys into
 * rows, hands the store to the new list and resets the builder.
 */
#include "listing/ListingBuilder.h"

#include <utility>

#include "listing/OutOfMemory.h"

namespace vorlix {

bool ListingBuilder::Add(std::string_view name, OptionalText date, OptionalText owner, OptionalText group,
                         uint32_t mode, int64_t size) {
    // At the limit, Add answers true so the parser goes on, and `full_` tells the caller.
    if (keys_.Count() >= maxEntries_) {
        full_ = true;
        return true;
    }
    // An entry kept without its key is only freed with the others.
    return WithinMemory([&] {
        DirEntry& entry = entries_.Keep(MakeDirEntry(name, date, owner, group, mode, size));
        keys_.Add(&entry, HiddenByDotFileRule(entry));
    });
}

std::unique_ptr<DirList> ListingBuilder::Finish() {
    auto done = std::make_unique<DirList>();
    done->rows = keys_.TakeOrderedRows();
    done->AdoptEntries(std::move(entries_));
    done->order = order_;
    keys_ = OrderKeys(order_);
    full_ = false;
    return done;
}

}  // namespace vorlix
