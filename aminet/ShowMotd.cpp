#include "aminet/ShowMotd.h"

#include <memory>

#include "aminet/AminetIndex.h"
#include "ftp/TransferType.h"
#include "settings/Settings.h"
#include "transfer/Downloads.h"
#include "transfer/Viewing.h"

namespace vorlix {

namespace {
constexpr const char* kViewDrawer = "T:";
constexpr const char* kShownMotd = "T:aminet-motd";
}  // namespace

void ShowMotd(const TransferContext& context) {
    if (!settings.ShowMOTD || aminetMotdStamp <= settings.LastAMOTD) return;
    std::unique_ptr<DirEntry> entry =
        NewDirEntry(kAminetMotdPath, std::nullopt, std::nullopt, std::nullopt, MODE_FILE, 0);
    if (!entry) return;
    DirList motd;
    motd.rows.push_back(NewEntryRow(entry.get()));
    entry.release();  // the list owns it now
    motd.rows.back().tagged = true;
    if (DownloadEntries(motd, kViewDrawer, TRANSFER_ASCII, context) != BATCH_DONE) return;
    ViewFile(kShownMotd, context);
    settings.LastAMOTD = aminetMotdStamp;
    settingsChanged = true;
}

}  // namespace vorlix
