#include "listing/ListingBuilder.h"

#include <new>

namespace vorlix {

ListingBuilder::~ListingBuilder() {
    for (DirEntry* entry : keys_.Entries()) FreeDirEntry(entry);
}

bool ListingBuilder::Add(std::string_view name, OptionalText date, OptionalText owner, OptionalText group,
                         uint32_t mode, int64_t size) {
    if (keys_.Count() >= maxEntries_) {
        full_ = true;
        return true;
    }
    std::unique_ptr<DirEntry> entry = NewDirEntry(name, date, owner, group, mode, size);
    if (!entry) return false;
    try {
        keys_.Add(entry.get(), HiddenByDotFileRule(*entry));
    } catch (const std::bad_alloc&) {
        return false;
    }
    entry.release();  // the keys hold it until a row owns it
    return true;
}

std::unique_ptr<DirList> ListingBuilder::Finish() {
    auto done = std::make_unique<DirList>();
    done->rows = keys_.TakeOrderedRows();
    done->order = order_;
    keys_ = OrderKeys(order_);
    full_ = false;
    return done;
}

}  // namespace vorlix
