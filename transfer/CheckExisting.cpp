#include <sys/stat.h>

#include <string>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "transfer/Downloads.h"

namespace vorlix {

namespace {

enum ExistsAnswer { ANSWER_OVERWRITE, ANSWER_OVERWRITE_ALL, ANSWER_RESUME, ANSWER_CANCEL };

ExistsAnswer Ask(const std::string& localPath, int64_t localSize, int64_t newSize, bool offerResume) {
    const std::string body = FormatText(GetString(MSG_FILE_EXISTS), localPath.c_str(), static_cast<long>(localSize),
                                        static_cast<long>(newSize));
    std::string buttons = std::string(GetString(MSG_OVERWRITE)) + "|" + GetString(MSG_OVERWRITE_ALL) + "|";
    if (offerResume) buttons += std::string(GetString(MSG_RESUME_TRANSFER)) + "|";
    buttons += GetString(MSG_CANCEL_TRANSFER);
    switch (AskChoice(body, buttons)) {
        case 1:
            return ANSWER_OVERWRITE;
        case 2:
            return ANSWER_OVERWRITE_ALL;
        case 3:
            return offerResume ? ANSWER_RESUME : ANSWER_CANCEL;
        default:
            return ANSWER_CANCEL;
    }
}

}  // namespace

bool CheckExisting(DownloadBatch& batch, const std::string& localPath, int64_t newSize, int64_t& offset) {
    offset = 0;
    struct stat st{};
    if (stat(localPath.c_str(), &st) != 0) return true;
    if (batch.context.quiet || batch.overwriteAll) return true;
    const int64_t localSize = st.st_size;
    const bool offerResume = static_cast<uint64_t>(newSize) > static_cast<uint64_t>(localSize);
    switch (Ask(localPath, localSize, newSize, offerResume)) {
        case ANSWER_OVERWRITE:
            return true;
        case ANSWER_OVERWRITE_ALL:
            batch.overwriteAll = true;
            return true;
        case ANSWER_RESUME:
            offset = localSize;
            return true;
        case ANSWER_CANCEL:
            break;
    }
    ++batch.keptFiles;
    return false;
}

}  // namespace vorlix
