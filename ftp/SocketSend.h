#pragma once
// Sending on the control and data connections.
#include <string_view>

namespace vorlix {

class Socket;

// Sends all of `bytes` on `socket` (through its layer when it has one),
// continuing after partial writes and interrupted calls, and waiting (up to
// the reply time limit, break D ends it) while the socket is full. A peer
// that has gone away gives false, never SIGPIPE. Returns true when
// everything went out.
bool SendAll(Socket& socket, std::string_view bytes);

// The same for one byte of urgent data (MSG_OOB) straight on the
// descriptor `fd`: urgent data is TCP's own, which no layer can carry.
bool SendUrgent(int fd, char byte);

}  // namespace vorlix
