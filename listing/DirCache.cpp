/*
 * Holds the cached lists in a std::list by use: Lookup splices a hit to the front, Store pushes to
 * the front and drops from the back, so the back is the least recently used. Lookup, Store, Clear
 * and a successful Forget send the paths, in that order, to the labels hook. Clear can keep the
 * shown list in uncachedShown_ until ViewShows sees another.
 */
#include "listing/DirCache.h"

#include <algorithm>

#include "listing/OutOfMemory.h"
#include "settings/Settings.h"

namespace vorlix {

std::list<DirCache::Node>::iterator DirCache::Find(std::string_view path) {
    return std::find_if(nodes_.begin(), nodes_.end(), [&](const Node& n) { return n.path == path; });
}

DirList* DirCache::Lookup(std::string_view path) {
    const auto node = Find(path);
    if (node == nodes_.end()) return nullptr;
    nodes_.splice(nodes_.begin(), nodes_, node);
    DirList& list = *nodes_.front().list;
    for (size_t i = 0; i < list.rows.size(); ++i) {
        // Old tags are cleared, and Showdotfiles may have changed since storing.
        list.rows[i].tagged = false;
        if (const DirEntry* entry = list.Entry(i)) list.rows[i].hidden = HiddenByDotFileRule(*entry);
    }
    LabelsChanged();
    return &list;
}

void DirCache::Store(std::unique_ptr<DirList> list, std::string_view path) {
    if (const auto node = Find(path); node != nodes_.end()) {
        // Replacing a path frees its old list and needs no room.
        nodes_.erase(node);
    } else {
        const size_t capacity = std::max<size_t>(settings.CacheSize, 1);
        if (nodes_.size() >= capacity) nodes_.pop_back();
    }
    // Out of memory: not cached; the list stays with whoever shows it.
    WithinMemory([&] { nodes_.push_front(Node{std::string(path), std::move(list)}); });
    LabelsChanged();
}

void DirCache::Forget(std::string_view path) {
    if (const auto node = Find(path); node != nodes_.end()) {
        nodes_.erase(node);
        LabelsChanged();
    }
}

void DirCache::Clear(bool all, const DirList* shown) {
    for (Node& node : nodes_)
        if (!all && node.list.get() == shown) uncachedShown_ = std::move(node.list);
    nodes_.clear();
    if (all) uncachedShown_.reset();
    LabelsChanged();
}

void DirCache::ViewShows(const DirList* shown) {
    if (uncachedShown_ && uncachedShown_.get() != shown) uncachedShown_.reset();
}

std::vector<std::string> DirCache::Labels() const {
    std::vector<std::string> labels;
    for (const Node& node : nodes_) labels.push_back(node.path);
    return labels;
}

void DirCache::LabelsChanged() const {
    if (labelsHandler_) labelsHandler_(Labels());
}

}  // namespace vorlix
