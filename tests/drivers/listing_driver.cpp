// Reads the listing of the login directory with the directory reader, for
// the listing tests and the listing benchmark.
//
//   listing_driver HOST PORT USER PASS active|passive OSTYPE [count]
//
// Prints "entries=<n> reply=<code>" ("list=none" when no list came back),
// then, unless "count" is given, one line per entry in the list's order:
// the mode in hex, the size and the name, separated by blanks. Last comes
// "quit=<code>" with the answer to QUIT.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "DriverLogin.h"
#include "ftp/ControlConnection.h"
#include "listing/fetch/ReadDirectory.h"
#include "settings/Settings.h"

using namespace vorlix;

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s HOST PORT USER PASS active|passive OSTYPE [count]\n", argv[0]);
        return 2;
    }
    ControlConnection c;
    if (!DriverLogin(c, argv[1], argv[2], argv[3], argv[4])) return 3;
    c.passive = std::strcmp(argv[5], "passive") == 0;
    c.remote.osType = std::atoi(argv[6]);
    const std::unique_ptr<DirList> list = ReadDirectory(c, SortOrder{}, kDefaultMaxListingEntries);
    if (!list) {
        std::printf("list=none reply=%d\n", c.replyCode);
    } else {
        std::printf("entries=%zu reply=%d\n", list->rows.size(), c.replyCode);
        const bool countOnly = argc > 7 && std::strcmp(argv[7], "count") == 0;
        for (size_t i = 0; !countOnly && i < list->rows.size(); ++i) {
            const DirEntry* entry = list->Entry(i);
            std::printf("%x %" PRId64 " %s\n", entry->mode, entry->size, entry->name.c_str());
        }
    }
    DriverQuit(c);
    return list ? 0 : 1;
}
