#pragma once
// Commands on remote entries and commands typed by the user. Names go into
// the command line as data; a refusal is reported through the engine's
// error hook with the program's text.
#include <string_view>

#include "ftp/ControlConnection.h"

namespace vorlix {

// Sends `command`, a blank and `name`. A permanent refusal reports "Delete
// failed!" and gives 0; otherwise 1.
int RemoteDelete(ControlConnection& connection, std::string_view name, std::string_view command);

// The command that removes an entry: RMD for a directory, DELE otherwise.
std::string_view DeleteCommandFor(bool directory);

// RNFR `from`, then RNTO `to`; a refusal of either reports "Couldn't rename
// file." and gives false.
bool RenameRemoteEntry(ControlConnection& connection, std::string_view from, std::string_view to);

// MKD `name`; a refusal reports "Couldn't create directory!" and gives false.
bool MakeRemoteDirNamed(ControlConnection& connection, std::string_view name);

// Sends `text` as one command line exactly as typed (nothing in it is a
// format) and returns the reply class.
ReplyClass SendRawCommand(ControlConnection& connection, std::string_view text);

}  // namespace vorlix
