#pragma once
// The Hotlist menu as plain data, built from the site list; the menu code
// turns it into real menu entries.
#include <string>
#include <vector>

#include "settings/SiteNode.h"

namespace vorlix {

struct HotlistEntry {
    enum class Level { Item, SubItem };
    Level level = Level::Item;  // members become sub-items of the item before
    bool separator = false;     // a bar: a separator line, never picked
    std::string label;          // the site's name; empty for a separator
    SiteId site;                // the site a pick connects to
};

// One entry per node with HotList set, in list order. Empty when no node is
// in the Hotlist: the caller then leaves the "Hotlist" title out.
std::vector<HotlistEntry> BuildHotlistMenu(const SiteList& list);

}  // namespace vorlix
