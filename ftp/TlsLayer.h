#pragma once
// A socket's bytes through TLS (OpenSSL) on its descriptor, never blocking:
// a read or write that must wait for the descriptor gives EAGAIN, and
// WaitsFor says for which readiness (TLS may have to write to go on reading,
// or read to go on writing). Made by the handshake (ftp/TlsHandshake.h).
#include <openssl/types.h>

#include <memory>
#include <string>

#include "ftp/StreamLayer.h"

// Declared by <openssl/ssl.h>, which the users of this header need not see.
typedef struct ssl_session_st SSL_SESSION;

namespace vorlix {

class TlsContext;

// A TLS session another connection to the same server may resume.
using TlsSession = std::shared_ptr<SSL_SESSION>;

class TlsLayer : public StreamLayer {
public:
    // A client connection on `fd` (which stays the socket's) with the
    // settings of `context`; nullptr with `error` set when OpenSSL cannot
    // make one. The layer keeps what it needs of the context.
    static std::unique_ptr<TlsLayer> Create(const TlsContext& context, int fd, std::string& error);
    ~TlsLayer() override;
    TlsLayer(const TlsLayer&) = delete;
    TlsLayer& operator=(const TlsLayer&) = delete;

    // `fd` is ignored: the connection is bound to the descriptor it was
    // made on. Receive gives 0 only after the peer's close_notify; a peer
    // that closed the connection without one gives -1 with ECONNRESET and
    // EndedWithoutCloseNotify() true (0 after AcceptEndWithoutCloseNotify). A broken TLS stream gives -1 with
    // EPROTO (ErrorText() says what OpenSSL saw). After EAGAIN from Send
    // the next Send must offer the same bytes again first (TLS has already
    // sealed them into a record), as every send loop here does.
    ssize_t Receive(int fd, std::span<char> into) override;
    ssize_t Send(int fd, std::span<const char> bytes) override;
    [[nodiscard]] Wait WaitsFor() const override { return wait_; }
    // Decrypted bytes held inside (SSL_pending).
    [[nodiscard]] bool HasPending() const override;
    // Sends our close_notify (Shutdown), unless the connection failed.
    void EndStream() override;

    // From now on a peer that closes without a close_notify ends the stream
    // like one that sends it (Receive gives 0; EndedWithoutCloseNotify()
    // tells them apart). For data connections, whose completeness the
    // server's reply vouches for: many servers close them abruptly.
    void AcceptEndWithoutCloseNotify() { acceptEndWithoutCloseNotify_ = true; }

    // The peer closed the TCP connection without a close_notify. After a
    // download that the server's 226 said was complete this is harmless;
    // otherwise the data may have been cut off.
    [[nodiscard]] bool EndedWithoutCloseNotify() const { return endedWithoutCloseNotify_; }
    // The peer's close_notify arrived (Receive gave 0).
    [[nodiscard]] bool ReceivedCloseNotify() const { return receivedCloseNotify_; }
    // OpenSSL's text for the last failure.
    [[nodiscard]] const std::string& ErrorText() const { return errorText_; }

    // Sends our close_notify, without waiting for the peer's. True once it
    // is on its way; false when the connection failed, or with WaitsFor()
    // Write when the socket is full (call again once it is writable, or
    // give up: this is best effort before closing).
    bool Shutdown();

    // The newest session the server gave this connection: with TLS 1.2 it
    // is there when the handshake is over, with TLS 1.3 only after the
    // first read that followed it (the server sends its tickets then).
    // Null when there is none yet.
    [[nodiscard]] TlsSession Session() const { return session_; }
    // Called by the context's session callback: takes over `session`.
    void TakeSession(SSL_SESSION* session);

    [[nodiscard]] SSL* Handle() const { return ssl_; }

private:
    explicit TlsLayer(SSL* ssl) : ssl_(ssl) {}
    // Maps OpenSSL's failure of a read, write or shutdown to errno.
    void Failed(int result, bool reading);

    SSL* ssl_;
    Wait wait_ = Wait::Read;
    bool failed_ = false;
    bool endedWithoutCloseNotify_ = false;
    bool receivedCloseNotify_ = false;
    bool acceptEndWithoutCloseNotify_ = false;
    std::string errorText_;
    TlsSession session_;
};

}  // namespace vorlix
