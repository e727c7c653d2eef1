/*
 * Forwards the end-of-batch beep straight to the toolkit's bell.
 */
#include "ui/DisplayBeep.h"

#include "ui/toolkit/Bell.h"

namespace vorlix {

void DisplayBeep() { toolkit::Beep(); }

}  // namespace vorlix
