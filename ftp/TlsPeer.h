#pragma once
// What a TLS handshake tells about the server: whether its certificate is
// trusted for the host we asked for, and what to show the user who decides
// to trust it anyway.
#include <openssl/types.h>

#include <string>

namespace vorlix {

struct TlsPeer {
    // The certificate chains to a trusted certificate, is within its dates
    // and names the host (or IP address) connected to.
    bool verified = false;
    // OpenSSL's verification result (X509_V_OK when verified) and its text.
    long verifyResult = 0;
    std::string verifyError;
    // One line each, as OpenSSL prints a name: "CN = ftp.example.org, O = ...".
    std::string subject;
    std::string issuer;
    // "YYYY-MM-DD HH:MM:SS UTC".
    std::string notBefore;
    std::string notAfter;
    // SHA-256 of the certificate's DER: upper-case hex pairs joined by
    // colons, the form trust on first use remembers.
    std::string fingerprint;
    // "TLSv1.3", and the cipher suite's name.
    std::string protocol;
    std::string cipher;
    // The handshake resumed an earlier session.
    bool resumed = false;
};

// Reads all of it from the connection after its handshake. The certificate
// of a resumed session is the one the session was made with.
TlsPeer DescribeTlsPeer(SSL* ssl);

// The SHA-256 fingerprint of `certificate` in TlsPeer's form; empty when it
// cannot be computed.
std::string TlsFingerprint(X509* certificate);

}  // namespace vorlix
