/*
 * Reads a whole file into a string under a byte limit, refusing anything that is not a regular
 * file, and turns a failed read into a sentence for the user. ReadRegularFile reports its outcome
 * as a ReadFileResult, which DescribeReadFileError maps either to a catalog message or to the path
 * followed by the system's error text.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/UniqueFd.h"

namespace vorlix {

ReadFileResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& contents) {
    contents.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.Valid()) return {ReadFileError::CannotOpen, errno};
    struct stat st {};
    // errno goes into the result before the descriptor is closed on return, so the close cannot
    // overwrite it.
    if (fstat(fd.Get(), &st) != 0) return {ReadFileError::ReadFailed, errno};
    if (!S_ISREG(st.st_mode)) return {ReadFileError::NotRegularFile, 0};
    // The size from fstat is only a first check; the loop below enforces the limit again on the
    // bytes actually read.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) return {ReadFileError::TooLarge, 0};
    contents.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd.Get(), buffer, sizeof buffer);
        // A read interrupted by a signal is retried instead of being reported as a failure.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {ReadFileError::ReadFailed, errno};
        if (got == 0) break;
        contents.append(buffer, static_cast<size_t>(got));
        // The file may grow while it is read.
        if (contents.size() > maxBytes) {
            // On TooLarge the caller gets empty contents, not a truncated file.
            contents.clear();
            return {ReadFileError::TooLarge, 0};
        }
    }
    return {};
}

std::string DescribeReadFileError(const std::string& path, const ReadFileResult& result) {
    switch (result.error) {
        case ReadFileError::None:
            return {};
        case ReadFileError::NotRegularFile:
            return FormatText(GetString(MSG_FILE_NOT_REGULAR), path.c_str());
        case ReadFileError::TooLarge:
            return FormatText(GetString(MSG_FILE_TOO_LARGE), path.c_str());
        case ReadFileError::CannotOpen:
        // Both carry the errno saved at the failure, which strerror turns into text below.
        case ReadFileError::ReadFailed:
            break;
    }
    return path + ": " + std::strerror(result.sysError);
}

}  // namespace vorlix
