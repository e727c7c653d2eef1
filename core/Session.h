#pragma once
// Connect, disconnect and reconnect.
namespace vorlix {

// Ends the session: QUIT unless the connection timed out, then closes the
// control and data connections and marks the session not connected.
void Disconnect();

}  // namespace vorlix
