#pragma once
// What a download, upload or view started from the session needs to know.
#include "transfer/BatchHooks.h"

namespace vorlix {

// The session's local drawer and Aminet mode, the quiet flag and the
// screen named at start-up.
TransferContext SessionTransferContext();

}  // namespace vorlix
