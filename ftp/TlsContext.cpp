#include "ftp/TlsContext.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include "ftp/TlsLayer.h"

namespace vorlix {

namespace {

// Every session the server gives the client (with TLS 1.3 the tickets come
// after the handshake, whenever the connection is next read) goes to the
// layer of its connection, which keeps the newest.
int KeepNewSession(SSL* ssl, SSL_SESSION* session) {
    auto* layer = static_cast<TlsLayer*>(SSL_get_app_data(ssl));
    if (layer == nullptr) return 0;
    layer->TakeSession(session);
    return 1;  // the layer owns the reference now
}

}  // namespace

std::string TakeTlsError(std::string_view fallback) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return std::string(fallback);
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

TlsContext::TlsContext() {
    ERR_clear_error();
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (ctx == nullptr) {
        error_ = TakeTlsError("cannot create the TLS context");
        return;
    }
    // The verification result is read after the handshake, so that the
    // caller can offer to trust an unknown certificate; the handshake itself
    // never fails on it.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_NONE, nullptr);
    if (SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) != 1 || SSL_CTX_set_default_verify_paths(ctx) != 1) {
        error_ = TakeTlsError("cannot set up the TLS context");
        SSL_CTX_free(ctx);
        return;
    }
    // Sessions are kept by the connection they belong to, never in a
    // cache of the context's, which would not know which server is whose.
    SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
    SSL_CTX_sess_set_new_cb(ctx, KeepNewSession);
    // A send may take part of the bytes, as send does; a retry after EAGAIN
    // may come from another buffer holding the same bytes.
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // AES-128-GCM first: as safe as the others, and the least work per
    // byte. 1 GiB from vsftpd over TLS 1.3 on loopback (median of 3, ratio to
    // curl --ssl-reqd, which gets AES-256-GCM): 0.90 with OpenSSL's own order,
    // 0.83 with this one; uploads stayed at 0.93. Reading ahead 64 KiB of
    // records per recv gave 0.79, within the noise of this machine, and is
    // left out: SSL_pending does not count records read ahead, and a wait
    // that trusts it could sleep on bytes already taken from the socket.
    // Kernel TLS (SSL_OP_ENABLE_KTLS) needs OpenSSL's own socket BIO and a
    // kernel with the TLS module; the kernel here has none (TCP_ULP "tls"
    // fails with ENOENT), so the copy loop is what there is to measure.
    constexpr const char* kSuites = "TLS_AES_128_GCM_SHA256:TLS_AES_256_GCM_SHA384:TLS_CHACHA20_POLY1305_SHA256";
    if (SSL_CTX_set_ciphersuites(ctx, kSuites) != 1) {
        error_ = TakeTlsError("cannot set up the TLS context");
        SSL_CTX_free(ctx);
        return;
    }
    ctx_ = ctx;
}

TlsContext::~TlsContext() { SSL_CTX_free(ctx_); }

bool TlsContext::AddTrustedCaFile(std::string_view path) {
    if (ctx_ == nullptr) return false;
    ERR_clear_error();
    const std::string file(path);
    if (SSL_CTX_load_verify_locations(ctx_, file.c_str(), nullptr) == 1) return true;
    error_ = TakeTlsError("cannot read the certificates");
    return false;
}

}  // namespace vorlix
