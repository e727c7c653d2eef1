#pragma once
// Setting up the data connection of one transfer or listing. Active mode
// (the default, as designed): we listen and announce the address with PORT
// (EPRT over IPv6) and the server connects to us. Passive mode
// (ftpConnection.passive): EPSV, or PASV once EPSV has been refused, and we
// connect to the control connection's peer on the port the reply names. A
// server that refuses both gets PORT instead, for the rest of the session
// (passive is cleared), and the log says so.

namespace vorlix {

// Which way the data of the connection flows.
enum class DataFlow { FromServer, ToServer };

// Prepares the data connection in `dataSocket`: a listening socket that the
// server accepted (or, after one PORT refusal, the default data port), or a
// connection under way to the server. 0 on success, 1 otherwise.
int InitDataConnection(DataFlow flow);

// Waits for the data connection prepared by InitDataConnection (at most the
// reply time limit; break C ends it) and returns it (also in `dataSocket`),
// non-blocking with urgent data in line, or -1. In active mode only a
// connection from the server's address counts: any other is closed and the
// wait goes on.
int AcceptDataConnection();

// Shuts down and closes `socket` (dataSocket := -1).
void CloseDataSocket(int socket);
// The same, and returns the class of the reply read afterwards.
int CloseDataAndReply(int socket);

}  // namespace vorlix
