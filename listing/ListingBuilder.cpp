#include "listing/ListingBuilder.h"

#include <new>

namespace vorlix {

ListingBuilder::ListingBuilder(const SortOrder& order) : order_(order), list_(std::make_unique<DirList>()) {}

bool ListingBuilder::Add(std::string_view name, OptionalText date, OptionalText owner, OptionalText group,
                         uint32_t mode, int64_t size) {
    std::unique_ptr<DirEntry> entry = NewDirEntry(name, date, owner, group, mode, size);
    if (!entry) return false;
    try {
        list_->rows.push_back(NewEntryRow(entry.get()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    entry.release();  // the row owns it now
    return true;
}

std::unique_ptr<DirList> ListingBuilder::Finish() {
    OrderRows(list_->rows, order_);
    std::unique_ptr<DirList> done = std::move(list_);
    list_ = std::make_unique<DirList>();
    return done;
}

}  // namespace vorlix
