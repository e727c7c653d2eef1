#pragma once
// What a download, upload or view of the running session needs to know.
#include "transfer/BatchHooks.h"

namespace vorlix {

// The session's local drawer and Aminet mode, quiet mode, the screen named
// at start-up and its connection.
TransferContext SessionTransferContext();

}  // namespace vorlix
