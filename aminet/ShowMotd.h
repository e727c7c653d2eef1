#pragma once
// The archive's message of the day, shown once per new message.
#include "transfer/BatchHooks.h"

namespace vorlix {

// Where an Aminet site keeps its message of the day.
inline constexpr const char* kAminetMotdPath = "info/adt/aminet-motd";

// After an Aminet site's index was read: when "Show MOTD-file" is on and
// the index named a newer message than the one last shown, fetches it into
// "T:" in ASCII, views it and remembers its stamp in LastAMOTD (the
// settings marked changed). A message that could not be fetched is tried
// again at the next visit.
void ShowMotd(const TransferContext& context);

}  // namespace vorlix
