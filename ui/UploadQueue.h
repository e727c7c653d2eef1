#pragma once
// Local files handed to the program from outside (dropped on the main
// window or opened through the desktop) wait here until the input that
// brought them has been handled; then they are uploaded together into the
// current remote directory.
#include <string>
#include <vector>

#include "listing/DirList.h"

namespace vorlix {

// One row per queued file: the entry is named by the full local path,
// regular-file type, with the file's size.
extern DirList uploadQueue;
// Set when a row has been queued, cleared once the queue has been sent.
extern bool dropPending;

// Queues the local file `path` when it is a regular file (links followed);
// directories and what cannot be examined are ignored.
void QueueUpload(const std::string& path);

// Files dropped on the main window. Taken only while connected with no
// transfer running and from the main loop (`idle`); otherwise ignored, as
// an upload nested in a running connect or transfer would break it.
void HandleDrop(const std::vector<std::string>& files, bool idle);

// Uploads the queue into the current remote directory when a row is
// pending and a connection is open, then reads the directory again. The
// queue is emptied either way.
void UploadPendingDrops();

}  // namespace vorlix
