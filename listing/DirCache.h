#pragma once
// The directories read during this connection, most recently used first,
// keyed by the remote path exactly as the server reported it. The cache
// owns its lists. Its keys are the labels of the main window's drop-down,
// which the window layer keeps in step through the labels hook.
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "listing/DirList.h"

namespace vorlix {

using CacheLabelsHandler = void (*)(const std::vector<std::string>& labels);

class DirCache {
public:
    // The labels hook, called after every change; none by default.
    void SetLabelsHandler(CacheLabelsHandler handler) { labelsHandler_ = handler; }

    // The cached list of `path` (now the most recent), its rows untagged
    // and hidden by the dot-file rule as it is now; null when not cached.
    DirList* Lookup(std::string_view path);
    // Keeps `list` for `path`, replacing an older list of it; a full cache
    // (the setting CacheSize, 0 counting as 1) frees its least recently used
    // list first. The view must not show a list that this may free.
    void Store(std::unique_ptr<DirList> list, std::string_view path);
    void Forget(std::string_view path);
    // Empties the cache. Without `all` the list the view shows (`shown`)
    // stays alive, no longer cached, until ViewShows() reports another one;
    // with `all` it is freed too and the view must have let go of it.
    void Clear(bool all, const DirList* shown);
    // The view now shows `shown`: a list left over by Clear is freed when it
    // is not that one.
    void ViewShows(const DirList* shown);

    size_t Count() const { return nodes_.size(); }
    std::vector<std::string> Labels() const;

private:
    struct Node {
        std::string path;
        std::unique_ptr<DirList> list;
    };
    std::list<Node>::iterator Find(std::string_view path);
    void LabelsChanged() const;

    std::list<Node> nodes_;
    std::unique_ptr<DirList> uncachedShown_;
    CacheLabelsHandler labelsHandler_ = nullptr;
};

}  // namespace vorlix
