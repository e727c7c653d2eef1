#pragma once
// Leaving the server in an orderly way.

namespace vorlix {

// Marks the session not connected, sends QUIT unless the connection timed
// out, closes the control and data connections and clears replyText. The
// protocol half of the session's Disconnect.
void EndConnection();

}  // namespace vorlix
