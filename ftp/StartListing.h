#pragma once
// Opening the listing of the current remote directory, or another text
// that the server sends over a data connection.

#include "ftp/Socket.h"

namespace vorlix {

class ControlConnection;

// TYPE A, a data connection, then NLST (`namesOnly`) or LIST without an
// argument. Returns the connected data socket, which the caller reads to
// the end and closes with CloseDataAndReply, or none: the data connection
// could not be prepared (replyCode -1), the server refused the command
// (its reply is in the log), or the data connection never came.
Socket* StartListing(ControlConnection& connection, bool namesOnly);

// The same for any command whose data comes back as text, such as a RETR
// of an index file: TYPE A, a data connection, then `command` as it is.
Socket* StartTextRead(ControlConnection& connection, const char* command);

// Ends a text read before its data ended: the data connection is closed at
// once, which stops the server's sending, then ABOR takes the replies the
// server owes, so the control connection is ready for the next command.
void StopTextRead(ControlConnection& connection);

}  // namespace vorlix
