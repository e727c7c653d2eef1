#include "aminet/AminetIndex.h"

#include <optional>

#include "aminet/AdtLine.h"
#include "ftp/DataConnection.h"
#include "ftp/FtpConnection.h"
#include "ftp/LostConnection.h"
#include "ftp/ReadDataLine.h"
#include "ftp/SocketReader.h"
#include "ftp/StartListing.h"
#include "settings/Settings.h"
#include "settings/SortMode.h"

namespace vorlix {

uint32_t aminetMotdStamp = 0;

namespace {

// Of the comments only this one matters; the format tag "#adt-v2" and
// the others say nothing the list needs.
constexpr std::string_view kMotdComment = "#amotd=";

std::optional<AmigaPattern> HidePattern() {
    if (!settings.HideADTPattern || settings.HideADTPattern->empty()) return std::nullopt;
    // A pattern that does not compile hides nothing.
    return AmigaPattern::Compile(*settings.HideADTPattern, true);
}

}  // namespace

int ReadAdtIndexLine(DirList& list, std::string_view line, AdtReading& reading) {
    if (!line.starts_with('#')) return AddAdtEntry(list, line, reading);
    if (line.starts_with(kMotdComment)) aminetMotdStamp = ParseAdtStamp(line.substr(kMotdComment.size()));
    return 0;
}

std::unique_ptr<DirList> ReadAminetIndex() {
    auto list = std::make_unique<DirList>();
    const int data = StartTextRead((std::string("RETR ") + kAminetIndexPath).c_str());
    if (data < 0) return list;

    const std::optional<AmigaPattern> hide = HidePattern();
    AdtReading reading{.lastVisit = settings.LastAminetDate,
                       .showAll = settings.ShowAllADTFiles,
                       .hide = hide ? &*hide : nullptr,
                       .sortMode = sortMode,
                       .newest = settings.LastAminetDate};
    while (const std::optional<std::string_view> line = ReadDataLine(data)) {
        if (ReadAdtIndexLine(*list, *line, reading) != 0) {
            // Out of memory: what was read is shown as it is.
            DiscardInput(data);
            CloseDataAndReply(data);
            return list;
        }
    }
    CloseDataAndReply(data);
    if (ftpConnection.timedOut != 0) {
        LostConnection();
        return nullptr;
    }
    if (reading.newest != settings.LastAminetDate) {
        settings.LastAminetDate = reading.newest;
        settingsChanged = true;
    }
    AppendMessageRowIfNoneVisible(*list);
    return list;
}

}  // namespace vorlix
