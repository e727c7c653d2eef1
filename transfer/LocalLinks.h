#pragma once
// Symbolic links met in the local drawer of a download. A link that leads
// somewhere inside the download drawer is written through; one that leads
// out of it is written through only when the user says so, and never in
// quiet mode (it is then skipped, with a log line).
#include <string>

#include "transfer/BatchHooks.h"

namespace vorlix {

struct LocalWrite {
    bool allowed = false;
    // Where to write: `path` itself, or the file or directory its links
    // lead to, so that the write need not follow a link (see ReceiveFile).
    std::string path;
};

// Decides about `path` (a Linux path) inside `drawer` (a Linux path): not a
// link, or a link leading inside the drawer, is allowed; a link leading out
// of it brings up the question unless in quiet mode. A refusal is logged.
LocalWrite CheckLocalLink(const TransferContext& context, const std::string& drawer, const std::string& path);

}  // namespace vorlix
