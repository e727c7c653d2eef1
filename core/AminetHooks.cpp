/*
 * Stores one copy of the hooks; both stay null until SetAminetHooks runs.
 */
#include "core/AminetHooks.h"

namespace vorlix {

namespace {
AminetHooks hooks;
}  // namespace

void SetAminetHooks(const AminetHooks& installed) { hooks = installed; }

const AminetHooks& InstalledAminetHooks() { return hooks; }

}  // namespace vorlix
