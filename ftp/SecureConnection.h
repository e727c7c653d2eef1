#pragma once
// FTP over TLS on a connection: the control connection protected right
// after connecting (implicit TLS) or with AUTH TLS after the greeting,
// the server's certificate checked before anything secret is sent, the
// data connections protected with PBSZ and PROT after the login, and each
// data connection's own handshake. What is asked for and what was found
// are the connection's `tls` record.
#include "ftp/Hookup.h"

namespace vorlix {

class ControlConnection;

// The TLS handshake on the control connection, then the trust check:
// a certificate that is verified (and not different from one the user
// trusted before) or whose fingerprint the user trusts goes on; any other
// is logged with its fingerprint and the user is asked (EngineHooks'
// askTrust; without it, or in quiet mode, the answer is no). Ok when the
// connection is protected and trusted; otherwise the connection is cut,
// the reason kept (ConnectFailureReason) and the result Failed, or
// Cancelled when the user ended the connect.
ConnectResult StartControlTls(ControlConnection& connection);

// After the greeting, for explicit TLS (encryption 0 or 1): AUTH TLS and,
// on 234, StartControlTls. A server without TLS gets the login in plain
// with encryption 0 (the log says so); with 1 it gets QUIT and the result
// is Failed. Ok without asking anything for implicit TLS (already
// protected) and plain FTP, and when the greeting left no connection.
ConnectResult NegotiateControlTls(ControlConnection& connection);

// After the login on a protected control connection: PBSZ 0 and PROT P.
// A refusal leaves the data in clear with encryption 0 (logged) and fails
// the connect otherwise (false, the session ended). True on a plain one.
[[nodiscard]] bool ProtectDataConnections(ControlConnection& connection);

// The handshake of the data connection just accepted in `dataSocket`,
// when the data connections are protected: it resumes the control
// connection's session, and a server that does not resume must show the
// control connection's certificate. False (logged) when it failed; the
// caller closes the socket.
[[nodiscard]] bool StartDataTls(ControlConnection& connection);

}  // namespace vorlix
