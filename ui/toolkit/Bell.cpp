/*
 * Rings the running backend's bell, doing nothing when no toolkit runs.
 */
#include "ui/toolkit/Bell.h"

#include "ui/toolkit/Backend.h"

namespace vorlix::toolkit {

void Beep() {
    if (ToolkitRunning()) CurrentBackend().Beep();
}

}  // namespace vorlix::toolkit
