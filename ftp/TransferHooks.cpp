/*
 * Holds one process-wide copy of the hooks. Setting replaces every pointer at once.
 */
#include "ftp/TransferHooks.h"

namespace vorlix {

namespace {
TransferHooks installed;
}

void SetTransferHooks(const TransferHooks& hooks) { installed = hooks; }

const TransferHooks& GetTransferHooks() { return installed; }

}  // namespace vorlix
