#pragma once
// Files fetched for viewing; deleted at exit when DeleteFiles is on.
#include <string>
#include <vector>

namespace vorlix {

extern std::vector<std::string> tempFileList;

void RememberTempFile(const std::string& path);
// Empties the list; deletes each file first when `deleteFiles` is set.
void ReleaseTempFiles(bool deleteFiles);

}  // namespace vorlix
