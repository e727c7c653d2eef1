#pragma once
// The menu actions on remote entries: deleting and renaming the tagged rows
// of the file list and making a directory. Each asks the user first and
// reports refusals with an error requester.
namespace vorlix {

// One confirmation, then DELE (RMD for a directory) for every tagged row;
// a deleted row leaves the list, a refused one stays. Returns 1.
int DeleteRemote();
// Asks a new name for every tagged row in turn and sends RNFR and RNTO;
// after a rename the directory is read again, so the list shows the new
// names. Returns 1.
int RenameRemote();
// Asks a name and sends MKD. 1 when MKD went out and was not refused (the
// directory may have changed), 0 when cancelled, refused or not connected.
int MakeRemoteDir();

}  // namespace vorlix
