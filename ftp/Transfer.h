#pragma once
// Moving one file over a data connection, and aborting a running download.
#include <cstdint>

namespace vorlix {

class ControlConnection;

// Results of ReceiveFile and SendFile.
enum TransferResult : int {
    TRANSFER_DONE = 0,          // the final reply was 2xx (its code is in replyCode)
    TRANSFER_REFUSED = 1,       // receive: REST refused; send: the data connection took no more
    TRANSFER_ABORTED = 2,       // aborted or failed during the transfer
    TRANSFER_NOT_STARTED = 3,   // the command got no 1xx reply, or (send) the local file is unusable
    TRANSFER_NO_CONNECTION = 4, // the data connection could not be prepared (replyCode -1)
    // The data moved, but the file is not whole: the final reply was not
    // 2xx (its code is in replyCode), or (receive) the local file could
    // not be written or closed (logged). A partial download stays for a
    // later resume.
    TRANSFER_FAILED = 5,
};

// Sends `command` (with `remote` when given) and writes the data to `local`:
// appended to the existing file after REST when `restart` is not 0, a new
// file otherwise. `total` is the expected size, for progress only. A
// transfer type must have been set; without one nothing is sent (result 4).
// A download that ends without the whole file, the user's abort included,
// leaves what arrived in `local` and says so in the log. `local` itself is
// never followed when it is a symbolic link: opening it fails instead.
int ReceiveFile(ControlConnection& connection, const char* command, const char* local, const char* remote,
                int64_t restart, int64_t total);

// Sends `command` with `remote` and writes `local` to the data connection.
int SendFile(ControlConnection& connection, const char* command, const char* local, const char* remote, int64_t total);


}  // namespace vorlix
