#pragma once
// One entry of a remote directory listing (or of the Aminet index) and the
// two tests on its mode that the file list and the transfers use.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "listing/CompactText.h"

namespace vorlix {

// Type bits of `mode`, in the UNIX file-mode layout.
inline constexpr uint32_t MODE_TYPE_MASK = 0xF000;
inline constexpr uint32_t MODE_FIFO = 0x1000;
inline constexpr uint32_t MODE_CHAR_DEVICE = 0x2000;
inline constexpr uint32_t MODE_DIRECTORY = 0x4000;
inline constexpr uint32_t MODE_BLOCK_DEVICE = 0x6000;
inline constexpr uint32_t MODE_FILE = 0x8000;
inline constexpr uint32_t MODE_LINK = 0xA000;
inline constexpr uint32_t MODE_SOCKET = 0xC000;

// Bits of `adtFlags`: every Aminet index entry carries the first; the
// second marks an upload newer than the last visit, the third one hidden by
// the user's pattern of archive directories.
inline constexpr uint32_t ADT_INDEX_ENTRY = 0x10000000;
inline constexpr uint32_t ADT_NEW = 0x08000000;
inline constexpr uint32_t ADT_HIDDEN_BY_PATTERN = 0x04000000;

inline bool IsAminetEntry(uint32_t adtFlags) { return (adtFlags & ADT_INDEX_ENTRY) != 0; }

struct DirEntry {
    std::string name;      // a UNIX link keeps "name -> target" here (see LinkName)
    CompactText date;      // as shown: "Jan  5 12:34"; unset for Aminet entries
    CompactText owner;     // Aminet: the archive directory
    CompactText group;     // Aminet: the short description
    int64_t size = -1;     // bytes; -1 when the listing gives none
    uint32_t mode = 0;
    uint32_t adtFlags = 0;
    uint32_t adtTime = 0;
    int32_t readmeCut = 0;
    int32_t readmeSize = 0;
};

// A listing of a million entries has to fit in well under 300 MB with its
// rows: the entry must stay within a 128-byte heap block.
static_assert(sizeof(DirEntry) <= 112);

using OptionalText = std::optional<std::string_view>;

// An entry with copies of the texts, for a list to keep (DirList::Keep).
// Throws std::bad_alloc when memory runs out.
DirEntry MakeDirEntry(std::string_view name, OptionalText date, OptionalText owner, OptionalText group,
                      uint32_t mode, int64_t size);

// Block devices and sockets carry the directory bit too: the file list shows
// and sorts them as directories.
inline bool IsDirectoryMode(uint32_t mode) { return (mode & MODE_DIRECTORY) != 0; }
inline bool IsLinkMode(uint32_t mode) { return (mode & MODE_TYPE_MASK) == MODE_LINK; }

// The link's own name: the text before the first " -> "; the whole name
// when there is none.
std::string LinkName(std::string_view name);

}  // namespace vorlix
