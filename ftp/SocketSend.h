#pragma once
// Sending on the control and data connections.
#include <string_view>

namespace vorlix {

// Sends all of `bytes` on `fd`, continuing after partial writes and
// interrupted calls, and waiting (up to the reply time limit, break D ends
// it) while a non-blocking socket is full. `flags` are added to the send
// flags (MSG_OOB for urgent data). A peer that has gone away gives false,
// never SIGPIPE. Returns true when everything went out.
bool SendAll(int fd, std::string_view bytes, int flags = 0);

}  // namespace vorlix
