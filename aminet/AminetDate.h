#pragma once
// "Reset Aminet-date": forget the last Aminet visit.

namespace vorlix {

// LastAminetDate and LastAMOTD back to 0, the settings marked changed: the
// next index shows every entry as new and the message of the day again.
void ResetAminetDate();

}  // namespace vorlix
