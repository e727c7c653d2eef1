/*
 * Works out the free space under the local drawer through statvfs and formats the main window's
 * title from the tagged count, tagged bytes and that space.
 */
#include "ui/MainTitle.h"

#include <sys/statvfs.h>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/SizeDisplay.h"

namespace vorlix {

int64_t FreeBytesAt(const std::string& path) {
    struct statvfs volume {};
    // An empty path or a failed statvfs counts as nothing free.
    if (path.empty() || statvfs(path.c_str(), &volume) != 0) return 0;
    // The blocks an unprivileged user may still fill, as `df` reports them.
    return static_cast<int64_t>(volume.f_bavail) * static_cast<int64_t>(volume.f_frsize);
}

std::string FormatMainTitle(long taggedFiles, int64_t taggedBytes, int64_t freeBytes,
                            std::optional<size_t> stoppedAfter) {
    const SizeDisplay tagged = ShowSize(taggedBytes);
    const SizeDisplay free = ShowSize(freeBytes);
    std::string title =
        FormatText(GetString(MSG_MAIN_TITLE), taggedFiles, tagged.amount, tagged.unit, free.amount, free.unit);
    // Adds the stopped-listing note after a dash only when a count is given.
    if (stoppedAfter)
        title += " - " + FormatText(GetString(MSG_LISTING_STOPPED), static_cast<unsigned long>(*stoppedAfter));
    return title;
}

}  // namespace vorlix
