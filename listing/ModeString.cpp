/*
 * Reads the mode text at the start of a UNIX listing line into type and permission bits. TypeBits
 * gives the type from the first character, and PermissionBit checks each of the next nine
 * characters against its position. ParseModeString ORs these together, and every rejection goes
 * through one lambda that sets nameOnly before returning -1.
 */
#include "listing/ModeString.h"

#include "listing/DirEntry.h"

namespace vorlix {

namespace {

int32_t TypeBits(char c) {
    switch (c) {
        case '-': case 'F': case 'f': case 'm': return MODE_FILE;
        case 'B': case 'b': return MODE_BLOCK_DEVICE;
        case 'C': case 'c': return MODE_CHAR_DEVICE;
        case 'D': case 'd': return MODE_DIRECTORY;
        case 'P': case 'p': return MODE_FIFO;
        case 'S': case 's': return MODE_SOCKET;
        case 'l': return MODE_LINK;
        default: return -1;
    }
}

// One of the nine permission characters: '-', its letter, the execute
// position's alternatives, or 'l' (a lock, which grants nothing). -1: none.
int32_t PermissionBit(char c, int position) {
    static constexpr char kLetters[] = "rwxrwxrwx";
    static constexpr int32_t kBits[] = {0x100, 0x80, 0x40, 0x20, 0x10, 0x8, 0x4, 0x2, 0x1};
    if (c == '-') return 0;
    // The execute positions 2 and 5 also take 's', and position 8 takes 't'; each gives the same
    // bit as 'x'.
    if (c == kLetters[position]) return kBits[position];
    if (position % 3 != 2) return -1;
    if (c == 'l') return 0;
    if (c == (position == 8 ? 't' : 's')) return kBits[position];
    return -1;
}

}  // namespace

int32_t ParseModeString(std::string_view text, bool& nameOnly) {
    auto fail = [&] {
        nameOnly = true;
        return -1;
    };
    if (text.empty()) return fail();
    if (text[0] == 't') return text.starts_with("total") ? 0 : fail();
    const int32_t type = TypeBits(text[0]);
    if (type < 0) return fail();
    // A type letter alone, or one followed by a blank, is accepted with no permission bits.
    if (text.size() == 1 || text[1] == ' ' || text[1] == '\t') return type;
    int32_t mode = type;
    for (int position = 0; position < 9; ++position) {
        const size_t at = 1 + static_cast<size_t>(position);
        if (at >= text.size()) return fail();
        const int32_t bit = PermissionBit(text[at], position);
        if (bit < 0) return fail();
        // For "drwxr-xr-x" the bits are 0x100|0x80|0x40|0x20|0x8|0x4|0x1 = 0x1ED, joined to
        // MODE_DIRECTORY.
        mode |= bit;
    }
    // Something must follow the nine characters (a blank, '+', '.').
    if (text.size() <= 10) return fail();
    return mode;
}

}  // namespace vorlix
