#pragma once
// The identity of a site-list entry. Windows, menus and the session keep
// this instead of a pointer and look the entry up when they act: an entry
// removed or replaced since is then simply not found.
#include <cstdint>

namespace vorlix {

struct SiteId {
    // 0 stands for no entry; the site list counts up from 1 and never
    // hands out a number twice in a run.
    uint64_t value = 0;

    explicit operator bool() const { return value != 0; }
    bool operator==(const SiteId&) const = default;
};

}  // namespace vorlix
