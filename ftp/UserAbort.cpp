/*
 * One process-wide flag: requests set it, waits read it, and only ClearUserAbort resets it.
 */
#include "ftp/UserAbort.h"

namespace vorlix {

namespace {
bool requested = false;
}

void RequestUserAbort() { requested = true; }
bool UserAbortRequested() { return requested; }
void ClearUserAbort() { requested = false; }

}  // namespace vorlix
