#pragma once
// The menu actions on remote entries: deleting and renaming the tagged rows
// of the file list and making a directory. Each asks the user first and
// reports refusals with an error requester; each returns 1.
namespace vorlix {

// One confirmation, then DELE (RMD for a directory) for every tagged row;
// a deleted row leaves the list, a refused one stays.
int DeleteRemote();
// Asks a new name for every tagged row in turn and sends RNFR and RNTO.
// The list is left as it is: the caller reads the directory again.
int RenameRemote();
// Asks a name and sends MKD.
int MakeRemoteDir();

}  // namespace vorlix
