#pragma once
// How a control connection ends: in order (ControlConnection::End), lost
// to the server (Lost, Cut, CloseControl), found gone by a probe
// (CheckAlive), or closed by the server while the program was idle, which
// the layers above handle.

namespace vorlix {

class ControlConnection;

// What follows when the server closed an idle connection (the log line in
// the window, ending the session) belongs to the layers above, which
// install the handler.
using LostConnectionHandler = void (*)();

// Installs the handler; none (the default) closes the connection quietly.
void SetLostConnectionHandler(LostConnectionHandler handler);

// Called when the idle control connection of `connection` turns readable.
void LostConnection(ControlConnection& connection);

}  // namespace vorlix
