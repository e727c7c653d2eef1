#pragma once
// The client's TLS settings, shared by the control connection and its data
// connections: the system's trusted certificates (and any extra ones a
// caller adds), TLS 1.2 at least, and a client session cache that hands
// each new session to the connection it came on, so that a data
// connection can resume the control connection's session (servers such as
// vsftpd refuse a data connection that does not).
#include <openssl/types.h>

#include <string>
#include <string_view>

namespace vorlix {

class TlsContext {
public:
    // Valid() tells whether OpenSSL could set it up; Error() says why not.
    TlsContext();
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    [[nodiscard]] bool Valid() const { return ctx_ != nullptr; }
    [[nodiscard]] const std::string& Error() const { return error_; }

    // Trusts the certificates in the PEM file `path` besides the system's
    // (a private CA, or a test's own). False with Error() set when the file
    // cannot be read.
    bool AddTrustedCaFile(std::string_view path);

    [[nodiscard]] SSL_CTX* Get() const { return ctx_; }

private:
    SSL_CTX* ctx_ = nullptr;
    std::string error_;
};

// The text of OpenSSL's oldest queued error (the one that started the
// failure), or `fallback` when none is queued; the queue is emptied.
std::string TakeTlsError(std::string_view fallback);

}  // namespace vorlix
