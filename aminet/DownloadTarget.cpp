/*
 * Picks the download drawer from Aminet mode and the PreserveAminetDir setting.
 */
#include "aminet/DownloadTarget.h"

#include "settings/Settings.h"

namespace vorlix {

const char* DownloadTarget(bool aminetMode) { return aminetMode && settings.PreserveAminetDir ? "T:" : nullptr; }

}  // namespace vorlix
