#pragma once
// Tearing down the connection to the server.

namespace vorlix {

// After the server went away or refused with 421: when connected, shuts down
// and closes the control and data sockets and marks the session not
// connected. Leaves replyCode to the caller.
void LostPeer();

// Shuts down and closes the control and data sockets whether or not a
// login completed, and marks the session not connected: a server that will
// not stop talking is not asked for anything more (no QUIT).
void CutConnection();

// Closes the control socket if it is open, without QUIT and without
// touching any other state (a failed greeting).
void CloseControl();

}  // namespace vorlix
