/*
 * Records files fetched for viewing and, when they are released, deletes them if asked before
 * forgetting them.
 */
#include "core/TempFiles.h"

#include <unistd.h>

namespace vorlix {

std::vector<std::string> tempFileList;

void RememberTempFile(const std::string& path) { tempFileList.push_back(path); }

void ReleaseTempFiles(bool deleteFiles) {
    for (const auto& path : tempFileList) {
        if (deleteFiles) unlink(path.c_str());
    }
    // Cleared even without deletion, so a second release does nothing.
    tempFileList.clear();
}

}  // namespace vorlix
