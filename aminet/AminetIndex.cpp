#include "aminet/AminetIndex.h"

#include <optional>

#include "aminet/AdtLine.h"
#include "ftp/ConnectionEnd.h"
#include "ftp/ControlConnection.h"
#include "ftp/ReadDataLine.h"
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

// Reads the index from `data` into `list`, closes it and returns the
// newest stamp seen (LastAminetDate when none is newer). None when memory
// ran out: the rest was discarded and the list stays as read so far.
std::optional<uint32_t> ReadIndexLines(ControlConnection& c, Socket& data, DirList& list) {
    const std::optional<AmigaPattern> hide = HidePattern();
    AdtReading reading{.lastVisit = settings.LastAminetDate,
                       .showAll = settings.ShowAllADTFiles,
                       .hide = hide ? &*hide : nullptr,
                       .sortMode = SortColumnOf(sortMode) == SORT_COLUMN_DATE ? 1 : 0,
                       .newest = settings.LastAminetDate};
    while (const std::optional<std::string_view> line = ReadDataLine(data, c.replyText)) {
        if (ReadAdtIndexLine(list, *line, reading) != 0) {
            data.DiscardInput();
            static_cast<void>(c.CloseDataAndReply());
            return std::nullopt;
        }
    }
    static_cast<void>(c.CloseDataAndReply());
    return reading.newest;
}

}  // namespace

int ReadAdtIndexLine(DirList& list, std::string_view line, AdtReading& reading) {
    if (!line.starts_with('#')) return AddAdtEntry(list, line, reading);
    if (line.starts_with(kMotdComment)) aminetMotdStamp = ParseAdtStamp(line.substr(kMotdComment.size()));
    return 0;
}

std::unique_ptr<DirList> ReadAminetIndex(ControlConnection& c) {
    auto list = std::make_unique<DirList>();
    Socket* const data = StartTextRead(c, (std::string("RETR ") + kAminetIndexPath).c_str());
    const std::optional<uint32_t> newest = data != nullptr ? ReadIndexLines(c, *data, *list) : std::nullopt;
    if (data != nullptr && !newest) return list;  // out of memory: as read so far
    // A server found gone, even while the index was being asked for, ends
    // the session rather than leaving an empty list on a dead connection.
    if (c.timedOut != 0) {
        LostConnection(c);
        return nullptr;
    }
    if (!newest) return list;  // the index could not be asked for
    if (*newest != settings.LastAminetDate) {
        settings.LastAminetDate = *newest;
        settingsChanged = true;
    }
    AppendMessageRowIfNoneVisible(*list);
    return list;
}

}  // namespace vorlix
