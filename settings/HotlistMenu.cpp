/*
 * Walks the site list rows in order and turns each node marked for the Hotlist into one plain menu
 * entry.
 */
#include "settings/HotlistMenu.h"

namespace vorlix {

std::vector<HotlistEntry> BuildHotlistMenu(const SiteList& list) {
    std::vector<HotlistEntry> entries;
    for (const SiteRow& row : list.rows) {
        const SiteNode* node = row.node.get();
        if (!node->HotList) continue;
        HotlistEntry entry;
        entry.level = node->MenuType == SITE_KIND_MEMBER ? HotlistEntry::Level::SubItem : HotlistEntry::Level::Item;
        entry.separator = node->BarLabel;
        // A bar keeps an empty label, and an unnamed site gets an empty label too.
        if (!entry.separator) entry.label = node->SiteName.value_or(std::string());
        entry.site = node->id;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace vorlix
