#pragma once
// What the windows and the scripting port ask about the session's server
// connection. They ask here rather than reading the protocol engine's
// record, so the engine's state can move without them noticing.

namespace vorlix {

class ControlConnection;
struct RemoteSession;

// A login has completed and the session has not ended since.
[[nodiscard]] bool SessionConnected();

// Code of the server's last reply: 0 while a line is read, -1 after a local
// failure, 421 without or after losing the connection, 221 when the
// connection ended as expected after QUIT.
[[nodiscard]] int LastReplyCode();

// The server answered NOOP with 421 since the last connect: it has left the
// connection, so no QUIT is owed to it.
[[nodiscard]] bool ConnectionTimedOut();

// Logged in, the control connection open, and the server answers NOOP.
// Sends the NOOP; a 421 answer counts as a time-out (ConnectionTimedOut).
[[nodiscard]] bool ServerAnswers();

// The connection the session works on, for the commands a window or a
// script sends through it (ftp/RemoteCommands.h, ftp/RemoteDir.h).
[[nodiscard]] ControlConnection& SessionConnection();

// What the session's connection knows of the server's session (site name,
// remote directory, port, listing format); the main window and the
// scripting port show it and set the name and directory to connect to.
[[nodiscard]] RemoteSession& SessionRemote();

}  // namespace vorlix
