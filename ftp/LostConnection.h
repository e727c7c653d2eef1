#pragma once
// The server closed an idle connection.

namespace vorlix {

// Called by the main loop when the idle control connection turns readable:
// logs "Disconnected (timeout)." when the main window is open, then ends
// the session with Disconnect.
void LostConnection();

}  // namespace vorlix
