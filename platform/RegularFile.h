#pragma once
// Reading a file the program was pointed at. Every such file is opened
// without blocking and must be a regular file: a FIFO, a device or a
// directory named by mistake (or by someone else) must never hang start-up.
#include <cstddef>
#include <string>

namespace vorlix {

enum class ReadFileError {
    None,
    CannotOpen,      // missing, unreadable (errno kept in `sysError`)
    NotRegularFile,  // FIFO, device, directory, socket
    TooLarge,        // more than the caller's limit
    ReadFailed,
};

struct ReadFileResult {
    ReadFileError error = ReadFileError::None;
    int sysError = 0;
    bool ok() const { return error == ReadFileError::None; }
};

// Reads the whole of `path` into `contents` (replaced) when it is a regular
// file of at most `maxBytes` bytes. Symbolic links are followed.
ReadFileResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& contents);

// A sentence for the user: "<path> is not a regular file" in the catalog's
// language, or "<path>: <strerror>" for what the system refused.
std::string DescribeReadFileError(const std::string& path, const ReadFileResult& result);

}  // namespace vorlix
