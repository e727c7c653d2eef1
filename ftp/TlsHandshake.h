#pragma once
// The TLS client handshake on a connected socket (after AUTH TLS on the
// control connection, at once for implicit TLS and on each protected data
// connection), waiting in the program's one wait so that the windows stay
// served and break C or the user's abort end it.
//
// The handshake never fails on the server's certificate: it reports whether
// the certificate is trusted (TlsPeer::verified) and the caller MUST check
// that before sending anything secret (the password, a file) on the
// connection, and close it or ask the user (trust on first use, by the
// fingerprint) when it is not.
#include <string>
#include <string_view>

#include "ftp/TlsLayer.h"
#include "ftp/TlsPeer.h"

namespace vorlix {

class Socket;
class TlsContext;

enum class TlsHandshakeStatus {
    Done,       // the socket now carries the TLS layer
    Failed,     // OpenSSL or the connection failed (error says why)
    TimedOut,   // no progress within the reply time limit
    Broken,     // break C or break D
    Cancelled,  // the user ended the operation ("Abort", "Quit"), or had already
};

struct TlsHandshakeResult {
    TlsHandshakeStatus status = TlsHandshakeStatus::Failed;
    std::string error;
    // Filled when Done. `layer` is the one the socket now carries (for its
    // Session, Shutdown and how it ended); valid while the socket keeps it.
    TlsPeer peer;
    TlsLayer* layer = nullptr;
};

// Runs the handshake on `socket`, which must be connected and have nothing
// in its read buffer (a server's bytes after our AUTH TLS reply are TLS).
// `host` is what the user connects to: a name is sent as SNI and checked
// against the certificate's names, an IP address against its addresses.
// `resume` (may be null) is a session of the same server to resume, for a
// data connection: the control connection's TlsLayer::Session(). The whole
// handshake gets the reply time limit; break C, the user's abort or a
// window's request to end it stop it at once and raise the user's abort
// (UserAbort.h), as a reply wait does. On Done the socket carries the
// layer; otherwise the socket is as before (the caller closes it).
TlsHandshakeResult StartTls(Socket& socket, const TlsContext& context, std::string_view host,
                            const TlsSession& resume = nullptr);

}  // namespace vorlix
