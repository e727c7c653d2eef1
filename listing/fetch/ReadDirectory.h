#pragma once
// Fetching the listing of the current remote directory.
#include <cstddef>
#include <memory>

#include "listing/DirList.h"
#include "listing/ListOrder.h"

namespace vorlix {

class ControlConnection;

// Lists the current remote directory of `connection` with LIST and parses
// it for the server's listing format (its remote.osType), in `order`. When the parser cannot read the server's
// format the directory is fetched once more with NLST, as names. A listing
// the server refuses, or whose data connection never comes, gives an empty
// list; the data connection ending early or staying silent for the reply
// time limit gives what was read. Null when memory runs out ("Out of
// memory" reported) or the connection was found timed out (the lost
// connection handler has run). A listing that brings more than `maxEntries`
// entries, or a line that does not end within kDataLineBytesMax bytes, is
// stopped there: its data connection is cut, the entries read are kept and
// the list's stoppedAfter and the log say so. A `maxEntries` of 0 sets no
// limit.
std::unique_ptr<DirList> ReadDirectory(ControlConnection& connection, const SortOrder& order, size_t maxEntries);

}  // namespace vorlix
