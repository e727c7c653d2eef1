#pragma once
// The server closed an idle connection. The protocol layer only notices it;
// what follows (the log line in the window, ending the session) belongs to
// the layers above, which install the handler.

namespace vorlix {

using LostConnectionHandler = void (*)();

// Installs the handler; none (the default) closes the connection quietly.
void SetLostConnectionHandler(LostConnectionHandler handler);

// Called when the idle control connection turns readable.
void LostConnection();

}  // namespace vorlix
