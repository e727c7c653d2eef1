#include "listing/DirEntry.h"

namespace vorlix {

namespace {
CompactText Copy(OptionalText text) { return text ? CompactText(*text) : CompactText(); }
}  // namespace

DirEntry MakeDirEntry(std::string_view name, OptionalText date, OptionalText owner, OptionalText group,
                      uint32_t mode, int64_t size) {
    DirEntry entry;
    entry.name = name;
    entry.date = Copy(date);
    entry.owner = Copy(owner);
    entry.group = Copy(group);
    entry.mode = mode;
    entry.size = size;
    return entry;
}

std::string LinkName(std::string_view name) {
    // The arrow's blank comes first, so its '-' is never the name's first
    // character.
    return std::string(name.substr(0, name.find(" -> ")));
}

}  // namespace vorlix
