#pragma once
// Where the Download action puts the tagged entries.

namespace vorlix {

// "T:" in Aminet mode while PreserveAminetDir is on (an Aminet file's readme
// still goes to the local drawer); otherwise none, the local drawer.
const char* DownloadTarget(bool aminetMode);

}  // namespace vorlix
