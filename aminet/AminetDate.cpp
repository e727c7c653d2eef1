/*
 * Clears both remembered Aminet stamps and marks the settings for saving.
 */
#include "aminet/AminetDate.h"

#include "settings/Settings.h"

namespace vorlix {

void ResetAminetDate() {
    settings.LastAminetDate = 0;
    settings.LastAMOTD = 0;
    settingsChanged = true;
}

}  // namespace vorlix
