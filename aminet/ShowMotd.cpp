/*
 * Downloads the message of the day as a one-entry tagged list into T: and views it.
 */
#include "aminet/ShowMotd.h"

#include "aminet/AminetIndex.h"
#include "ftp/TransferType.h"
#include "listing/OutOfMemory.h"
#include "settings/Settings.h"
#include "transfer/Downloads.h"
#include "transfer/Viewing.h"

namespace vorlix {

namespace {
constexpr const char* kViewDrawer = "T:";
constexpr const char* kShownMotd = "T:aminet-motd";
}  // namespace

void ShowMotd(const TransferContext& context) {
    // Only a stamp newer than the last shown message is fetched; a stamp of 0 means the index
    // named none.
    if (!settings.ShowMOTD || aminetMotdStamp <= settings.LastAMOTD) return;
    DirList motd;
    const bool made = WithinMemory([&] {
        motd.Append(MakeDirEntry(kAminetMotdPath, std::nullopt, std::nullopt, std::nullopt, MODE_FILE, 0)).tagged =
            true;
    });
    if (!made) return;
    if (DownloadEntries(motd, kViewDrawer, TRANSFER_ASCII, context) != BATCH_DONE) return;
    ViewFile(kShownMotd, context);
    // Recorded only after a completed download, so a failed fetch is tried again at the next
    // visit.
    settings.LastAMOTD = aminetMotdStamp;
    settingsChanged = true;
}

}  // namespace vorlix
