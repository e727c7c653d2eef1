#pragma once
// The smallest login that the protocol drivers need: connect to a numeric
// address, greeting, USER and PASS. The session layer's own connect is not
// used. Also installs the break handlers and takes the shortened time limit
// that tests set in VORLIX_TEST_TIMEOUT_MS, and speaks FTP over TLS as
// VORLIX_DRIVER_ENCRYPTION (a site's Encryption, 0 to 3) and
// VORLIX_DRIVER_TRUST (the certificate's fingerprint) say.

namespace vorlix {

class ControlConnection;

// True once `connection` is logged in.
bool DriverLogin(ControlConnection& connection, const char* host, const char* port, const char* user,
                 const char* password);

// QUIT when the control connection is still there, printing "quit=<code>"
// (a reply left unread shows up here instead of 221), then closes it.
void DriverQuit(ControlConnection& connection);

}  // namespace vorlix
