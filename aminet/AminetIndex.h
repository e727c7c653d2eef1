#pragma once
// Reading the Aminet index of recent uploads of the connected site.
#include <cstdint>
#include <memory>
#include <string_view>

#include "aminet/AminetList.h"
#include "listing/DirList.h"

namespace vorlix {

class ControlConnection;

// Where an Aminet site keeps its index of recent uploads.
inline constexpr const char* kAminetIndexPath = "info/adt/ADT_RECENT_14";

// The stamp of the message of the day the last index named ("#amotd="); 0
// until an index names one. Kept for the run.
extern uint32_t aminetMotdStamp;

// One line of the index: a comment (the "#amotd=" stamp is taken) or an
// entry for `list`. 0, or 1 when memory ran out.
int ReadAdtIndexLine(DirList& list, std::string_view line, AdtReading& reading);

// Fetches the index over `connection` with "RETR info/adt/ADT_RECENT_14" in ASCII and lists
// its entries in the current order. Entries newer than LastAminetDate are
// new; LastAminetDate then moves on to the newest stamp seen (the settings
// marked changed). When no row is visible the message row is appended. An
// index the server will not send gives an empty list; running out of memory
// gives the entries read so far. Null when the connection was found timed
// out (the lost connection handler has run).
std::unique_ptr<DirList> ReadAminetIndex(ControlConnection& connection);

}  // namespace vorlix
