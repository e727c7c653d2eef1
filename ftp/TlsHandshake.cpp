#include "ftp/TlsHandshake.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <span>

#include "ftp/EngineHooks.h"
#include "ftp/Socket.h"
#include "ftp/TlsContext.h"
#include "ftp/UserAbort.h"
#include "platform/Wait.h"

namespace vorlix {

namespace {

bool IsIpAddress(const std::string& host) {
    in6_addr any{};
    return inet_pton(AF_INET, host.c_str(), &any) == 1 || inet_pton(AF_INET6, host.c_str(), &any) == 1;
}

// What the certificate must name. SNI carries host names only.
bool SetExpectedHost(SSL* ssl, const std::string& host) {
    if (IsIpAddress(host)) return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1;
    SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // SSL_set_tlsext_host_name, without the macro's cast.
    const long sni = SSL_ctrl(ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                              const_cast<char*>(host.c_str()));
    return sni == 1 && SSL_set1_host(ssl, host.c_str()) == 1;
}

TlsHandshakeResult Fail(TlsHandshakeStatus status, std::string error = {}) {
    TlsHandshakeResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

// The failure of SSL_do_handshake in words.
std::string HandshakeError(SSL* ssl, int result, int savedErrno) {
    const int kind = SSL_get_error(ssl, result);
    if (kind == SSL_ERROR_SYSCALL && ERR_peek_error() == 0)
        return savedErrno != 0 ? std::strerror(savedErrno) : "the server closed the connection";
    return TakeTlsError("TLS handshake failed");
}

}  // namespace

TlsHandshakeResult StartTls(Socket& socket, const TlsContext& context, std::string_view host,
                            const TlsSession& resume) {
    if (UserAbortRequested()) return Fail(TlsHandshakeStatus::Cancelled);
    if (!socket.IsOpen()) return Fail(TlsHandshakeStatus::Failed, std::strerror(EBADF));
    // Bytes read before the handshake came in clear: taking them as part of
    // the protected stream would let anyone on the path inject them.
    if (socket.HasBufferedInput()) return Fail(TlsHandshakeStatus::Failed, "unexpected data before the TLS handshake");
    std::string error;
    std::unique_ptr<TlsLayer> layer = TlsLayer::Create(context, socket.Fd(), error);
    if (!layer) return Fail(TlsHandshakeStatus::Failed, error);
    SSL* ssl = layer->Handle();
    ERR_clear_error();
    // A copy is resumed, never the control connection's own session: when
    // the server hands the data connection a new ticket OpenSSL marks the
    // resumed object spent, and the next data connection could not resume.
    const TlsSession copy(resume ? SSL_SESSION_dup(resume.get()) : nullptr, SSL_SESSION_free);
    if (!SetExpectedHost(ssl, std::string(host)) || (resume && (!copy || SSL_set_session(ssl, copy.get()) != 1)))
        return Fail(TlsHandshakeStatus::Failed, TakeTlsError("cannot set up the TLS connection"));

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ReplyTimeoutMs());
    for (;;) {
        ERR_clear_error();
        errno = 0;
        const int done = SSL_do_handshake(ssl);
        if (done == 1) break;
        const int savedErrno = errno;
        const int kind = SSL_get_error(ssl, done);
        if (kind != SSL_ERROR_WANT_READ && kind != SSL_ERROR_WANT_WRITE)
            return Fail(TlsHandshakeStatus::Failed, HandshakeError(ssl, done, savedErrno));

        // Wait for the descriptor, serving the windows; their wake-ups do
        // not extend the limit, so a handshake cannot be kept going forever.
        for (;;) {
            if (UserAbortRequested()) return Fail(TlsHandshakeStatus::Cancelled);
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return Fail(TlsHandshakeStatus::TimedOut);
            WaitFd wait{.fd = socket.Fd(),
                        .wantRead = kind == SSL_ERROR_WANT_READ,
                        .wantWrite = kind == SSL_ERROR_WANT_WRITE};
            const WaitResult woke = Wait(SIG_BREAK_C | SIG_BREAK_D | kOperationInputSignals, std::span(&wait, 1),
                                         static_cast<int>(left.count()));
            if (woke.signals & (SIG_BREAK_C | SIG_BREAK_D)) {
                RequestUserAbort();
                return Fail(TlsHandshakeStatus::Broken);
            }
            if ((woke.signals & kOperationInputSignals) && ServeOperationWait(woke.signals & kOperationInputSignals)) {
                RequestUserAbort();
                return Fail(TlsHandshakeStatus::Cancelled);
            }
            if (wait.readable || wait.writable || wait.exceptional) break;
        }
    }

    TlsHandshakeResult result;
    result.status = TlsHandshakeStatus::Done;
    result.peer = DescribeTlsPeer(ssl);
    result.layer = layer.get();
    socket.SetLayer(std::move(layer));
    return result;
}

}  // namespace vorlix
