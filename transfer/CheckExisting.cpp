/*
 * Decides what to do before a download when a local file of the same name exists. The batch's
 * quiet and "all" flags settle it at once. Otherwise a requester offers overwrite, resume when the
 * server's copy is larger, or skip. The answer may set the resume offset or a flag that holds for
 * the rest of the batch.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "transfer/Downloads.h"

namespace vorlix {

namespace {

enum class ExistsAnswer { Overwrite, OverwriteAll, Resume, Skip, SkipAll, Cancel };

ExistsAnswer Ask(const std::string& localPath, int64_t localSize, int64_t newSize, bool offerResume) {
    const std::string body = FormatText(GetString(MSG_FILE_EXISTS), localPath.c_str(), static_cast<long>(localSize),
                                        static_cast<long>(newSize));
    // The buttons in their order; the last one answers 0 (Escape).
    std::vector<std::pair<ExistsAnswer, CatalogEntry>> offered = {{ExistsAnswer::Overwrite, MSG_OVERWRITE},
                                                                  {ExistsAnswer::OverwriteAll, MSG_OVERWRITE_ALL}};
    if (offerResume) offered.emplace_back(ExistsAnswer::Resume, MSG_RESUME_TRANSFER);
    offered.emplace_back(ExistsAnswer::Skip, MSG_SKIP);
    offered.emplace_back(ExistsAnswer::SkipAll, MSG_SKIP_ALL);
    offered.emplace_back(ExistsAnswer::Cancel, MSG_CANCEL_TRANSFER);
    std::string buttons;
    for (const auto& [answer, label] : offered) {
        if (!buttons.empty()) buttons += '|';
        buttons += GetString(label);
    }
    // A local file known to be shorter is most likely a cut download.
    const bool shorter = newSize >= 0 && localSize < newSize;
    // Resume is third in the list exactly when the local file is shorter, since offerResume also
    // holds then.
    const int chosen = AskChoice(body, buttons, shorter ? 2 : 0);
    // Buttons answer 1 to n, with 0 for the last, so both 0 and n mean Cancel. For example, with
    // five buttons (no Resume), 4 picks offered[3], Skip All.
    if (chosen <= 0 || static_cast<size_t>(chosen) >= offered.size()) return ExistsAnswer::Cancel;
    return offered[static_cast<size_t>(chosen) - 1].first;
}

}  // namespace

bool CheckExisting(DownloadBatch& batch, const std::string& localPath, int64_t newSize, int64_t& offset) {
    offset = 0;
    struct stat st{};
    // When stat fails there is no local file, so the download starts at offset 0 without a
    // question.
    if (stat(localPath.c_str(), &st) != 0) return true;
    if (batch.context.quiet || batch.overwriteAll) return true;
    if (!batch.skipAll) {
        const int64_t localSize = st.st_size;
        // An unknown size of -1 becomes the largest unsigned value, so Resume is offered then too.
        const bool offerResume = static_cast<uint64_t>(newSize) > static_cast<uint64_t>(localSize);
        switch (Ask(localPath, localSize, newSize, offerResume)) {
            case ExistsAnswer::Overwrite:
                return true;
            case ExistsAnswer::OverwriteAll:
                batch.overwriteAll = true;
                return true;
            case ExistsAnswer::Resume:
                offset = localSize;
                return true;
            case ExistsAnswer::SkipAll:
                batch.skipAll = true;
                break;
            case ExistsAnswer::Skip:
            case ExistsAnswer::Cancel:
                break;
        }
    }
    // Every way out of the switch, and every file met under skipAll, keeps the local file and is
    // counted.
    ++batch.keptFiles;
    return false;
}

}  // namespace vorlix
