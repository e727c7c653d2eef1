/*
 * Wraps an OpenSSL client connection whose reads and writes go through a socket BIO on the
 * descriptor and never block. Receive and Send call SSL_read_ex and SSL_write_ex, and route every
 * failure through Failed, which turns OpenSSL's verdict into errno and records the readiness to
 * wait for in wait_. Once failed_ or receivedCloseNotify_ is set, later calls answer from these
 * flags without calling OpenSSL. Shutdown sends close_notify only after a finished handshake that
 * has not failed.
 */
#include "ftp/TlsLayer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cerrno>

#include "ftp/TlsContext.h"
#include "ftp/TlsSocketBio.h"

namespace vorlix {

std::unique_ptr<TlsLayer> TlsLayer::Create(const TlsContext& context, int fd, std::string& error) {
    ERR_clear_error();
    if (!context.Valid()) {
        error = context.Error();
        return nullptr;
    }
    SSL* ssl = SSL_new(context.Get());
    BIO* bio = ssl != nullptr ? NewSocketBio(fd) : nullptr;
    if (bio == nullptr) {
        error = TakeTlsError("cannot create the TLS connection");
        SSL_free(ssl);
        return nullptr;
    }
    // One BIO serves both directions; the SSL takes it over, so the destructor's SSL_free releases
    // both.
    SSL_set_bio(ssl, bio, bio);
    SSL_set_connect_state(ssl);
    std::unique_ptr<TlsLayer> layer(new TlsLayer(ssl));
    // The session callback finds the layer through the connection.
    SSL_set_app_data(ssl, layer.get());
    return layer;
}

TlsLayer::~TlsLayer() { SSL_free(ssl_); }

void TlsLayer::TakeSession(SSL_SESSION* session) { session_ = TlsSession(session, SSL_SESSION_free); }

bool TlsLayer::HasPending() const { return SSL_pending(ssl_) > 0; }

void TlsLayer::Failed(int result, bool reading) {
    // Saved first, because SSL_get_error and the error-queue calls below may change errno before
    // the syscall case reads it.
    const int savedErrno = errno;
    const int kind = SSL_get_error(ssl_, result);
    switch (kind) {
        case SSL_ERROR_WANT_READ:
            wait_ = Wait::Read;
            errno = EAGAIN;
            return;
        case SSL_ERROR_WANT_WRITE:
            wait_ = Wait::Write;
            errno = EAGAIN;
            return;
        case SSL_ERROR_ZERO_RETURN:
            // Only a write gets here: the peer has closed its side.
            receivedCloseNotify_ = true;
            errno = EPIPE;
            return;
        default:
            break;
    }
    // Nothing may be sent on a connection after a fatal error, not even a
    // close_notify.
    failed_ = true;
    const unsigned long code = ERR_peek_error();
    // Only a read sees an abrupt TCP close as this reason; it is flagged so that Receive can
    // report it as an end of stream when that was accepted.
    if (reading && ERR_GET_LIB(code) == ERR_LIB_SSL && ERR_GET_REASON(code) == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
        endedWithoutCloseNotify_ = true;
        errorText_ = TakeTlsError({});
        errno = ECONNRESET;
        return;
    }
    if (kind == SSL_ERROR_SYSCALL && code == 0) {
        // The descriptor's own error.
        errorText_.clear();
        errno = savedErrno != 0 ? savedErrno : EIO;
        return;
    }
    errorText_ = TakeTlsError("TLS failure");
    errno = EPROTO;
}

ssize_t TlsLayer::Receive(int, std::span<char> into) {
    if (receivedCloseNotify_) return 0;
    // A failed stream repeats its outcome on every call: 0 for an accepted abrupt end, otherwise
    // the same errno.
    if (failed_ && endedWithoutCloseNotify_ && acceptEndWithoutCloseNotify_) return 0;
    if (failed_) {
        errno = endedWithoutCloseNotify_ ? ECONNRESET : EPROTO;
        return -1;
    }
    if (into.empty()) return 0;
    ERR_clear_error();
    errno = 0;
    size_t n = 0;
    const int result = SSL_read_ex(ssl_, into.data(), into.size(), &n);
    if (result == 1) return static_cast<ssize_t>(n);
    if (SSL_get_error(ssl_, result) == SSL_ERROR_ZERO_RETURN) {
        receivedCloseNotify_ = true;
        return 0;
    }
    Failed(result, true);
    return endedWithoutCloseNotify_ && acceptEndWithoutCloseNotify_ ? 0 : -1;
}

ssize_t TlsLayer::Send(int, std::span<const char> bytes) {
    if (failed_) {
        errno = EPIPE;
        return -1;
    }
    if (bytes.empty()) return 0;
    ERR_clear_error();
    errno = 0;
    size_t n = 0;
    const int result = SSL_write_ex(ssl_, bytes.data(), bytes.size(), &n);
    if (result == 1) return static_cast<ssize_t>(n);
    Failed(result, false);
    return -1;
}

void TlsLayer::EndStream() { static_cast<void>(Shutdown()); }

bool TlsLayer::Shutdown() {
    if (failed_ || !SSL_is_init_finished(ssl_)) return false;
    // Already sent with nothing left queued: done. When SSL_want_write is set, SSL_shutdown is
    // called again to flush the rest.
    if ((SSL_get_shutdown(ssl_) & SSL_SENT_SHUTDOWN) != 0 && SSL_want_write(ssl_) == 0) return true;
    ERR_clear_error();
    errno = 0;
    // 0: ours is sent and the peer's not yet seen, which is all we wait for.
    const int result = SSL_shutdown(ssl_);
    // Both 0 and 1 count as success, since the peer's close_notify is never awaited.
    if (result >= 0) return true;
    Failed(result, false);
    return false;
}

}  // namespace vorlix
