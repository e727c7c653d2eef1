#pragma once
// Moving one file over a data connection, and aborting a running download.
#include <cstdint>

namespace vorlix {

class ControlConnection;

// Results of ReceiveFile and SendFile.
enum class [[nodiscard]] TransferResult : uint8_t {
    Done = 0,          // the final reply was 2xx (its code is in replyCode)
    Refused = 1,       // receive: REST refused; send: the data connection took no more
    Aborted = 2,       // aborted or failed during the transfer
    NotStarted = 3,    // the command got no 1xx reply, or (send) the local file is unusable
    NoConnection = 4,  // the data connection could not be prepared (replyCode -1)
    // The data moved, but the file is not whole: the final reply was not
    // 2xx (its code is in replyCode), or (receive) the local file could
    // not be written or closed (logged). A partial download stays for a
    // later resume.
    Failed = 5,
};

// The result as a number, where it is reported or carried among other
// codes.
constexpr int TransferResultCode(TransferResult result) { return static_cast<int>(result); }

// Sends `command` (with `remote` when given) and writes the data to `local`:
// appended to the existing file after REST when `restart` is not 0, a new
// file otherwise. `total` is the expected size, for progress only. A
// transfer type must have been set; without one nothing is sent
// (NoConnection).
// A download that ends without the whole file, the user's abort included,
// leaves what arrived in `local` and says so in the log. `local` itself is
// never followed when it is a symbolic link: opening it fails instead.
TransferResult ReceiveFile(ControlConnection& connection, const char* command, const char* local, const char* remote,
                           int64_t restart, int64_t total);

// Sends `command` with `remote` and writes `local` to the data connection.
TransferResult SendFile(ControlConnection& connection, const char* command, const char* local, const char* remote,
                        int64_t total);


}  // namespace vorlix
