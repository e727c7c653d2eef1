#pragma once
// The "Show entire RECENT" switch in Aminet mode: the whole index, or only
// what is new since the last visit.
#include <optional>

#include "transfer/MainState.h"

namespace vorlix {

// Applies the switch to the shown list and stores it in ShowAllADTFiles
// (the settings are not marked changed). On: the message row goes and every
// row shows, those of hidden archive directories too. Off: every row that
// is not new, or is in a hidden archive directory, is hidden and untagged,
// and the message row comes when nothing is left to see. Off with a list
// shown returns the main window state to take: RowsTagged while a row is
// still tagged, else Connected.
std::optional<MainState> ShowEntireRecent(bool on);

}  // namespace vorlix
