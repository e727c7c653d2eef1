/*
 * Builds certificates and a loopback TLS server for the tests. MakeSelfSigned writes a certificate
 * that can be added as its own trust anchor, and Sha256OfDer gives its fingerprint. The
 * constructor sets up ctx_ and a listener, then starts a thread in Run. The thread accepts one
 * connection per script, in order, does the server handshake, records it in accepted_ and hands
 * the SSL to the script. accepted_ is written by that thread without a lock, so callers read it
 * only after Join.
 */
#include "TlsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace vorlix::test {

namespace {

// An empty value adds nothing, and a value OpenSSL cannot parse is skipped without notice. The
// certificate is passed as both issuer and subject because it signs itself. X509_add_ext stores a
// copy, so the local extension is freed here.
void AddExtension(X509* certificate, int nid, const std::string& value) {
    if (value.empty()) return;
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (extension == nullptr) return;
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// Fills `address` for `text` with `port`; its length, 0 when not an address.
socklen_t MakeAddress(const char* text, int port, sockaddr_storage& address) {
    // Zeroed first, so fields not set below, such as sin6_flowinfo, are zero. For example, "::1"
    // fails the IPv4 parse, fills sin6_addr and returns sizeof(sockaddr_in6).
    address = {};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET, text, &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        return sizeof(sockaddr_in);
    }
    if (inet_pton(AF_INET6, text, &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        return sizeof(sockaddr_in6);
    }
    return 0;
}

}  // namespace

TestCertificate MakeSelfSigned(const CertificateSpec& spec, const std::string& pemPath) {
    TestCertificate made;
    // An EC key: quick to make even under the sanitizers.
    made.key.reset(EVP_EC_gen("P-256"));
    made.certificate.reset(X509_new());
    X509* cert = made.certificate.get();
    if (!made.key || cert == nullptr) return made;
    // The value 2 means X.509 v3, the version that carries the extensions added below.
    X509_set_version(cert, 2);
    // Every certificate gets the same serial, so only the subject name tells certificates apart.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 0x5eed);
    // Both offsets are seconds from now. The defaults of -3600 and 86400 make the certificate
    // valid from an hour ago until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), spec.validFromSeconds);
    X509_gmtime_adj(X509_getm_notAfter(cert), spec.validToSeconds);
    X509_set_pubkey(cert, made.key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(spec.commonName.c_str()),
                               -1, -1, 0);
    // Issuer equals subject, and CA:TRUE with keyCertSign lets the PEM file act as its own trusted
    // CA.
    X509_set_issuer_name(cert, name);
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert, NID_subject_alt_name, spec.subjectAltName);
    X509_sign(cert, made.key.get(), EVP_sha256());
    // If the file cannot be opened, the certificate is still returned, but no PEM file is written.
    if (FILE* file = std::fopen(pemPath.c_str(), "w"); file != nullptr) {
        PEM_write_X509(file, cert);
        std::fclose(file);
    }
    return made;
}

std::string NoiseBytes(size_t n) {
    std::string bytes(n, '\0');
    // A fixed start state makes the output the same on every call. The top byte of each state is
    // used because the low bits of this kind of generator repeat quickly.
    unsigned x = 0x9e3779b9u;
    for (char& ch : bytes) {
        x = x * 1664525u + 1013904223u;
        ch = static_cast<char>(x >> 24);
    }
    return bytes;
}

bool WritePrivateKey(EVP_PKEY* key, const std::string& path, bool append) {
    FILE* file = std::fopen(path.c_str(), append ? "a" : "w");
    if (file == nullptr) return false;
    const bool written = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(file);
    // The result is false if chmod fails, even when the key was written.
    return written && chmod(path.c_str(), 0600) == 0;
}

std::string Sha256OfDer(X509* certificate) {
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate, &der);
    // Given a null pointer, i2d_X509 allocates der, which is freed below.
    if (length <= 0) return {};
    unsigned char digest[32];
    unsigned int digestLength = 0;
    EVP_Digest(der, static_cast<size_t>(length), digest, &digestLength, EVP_sha256(), nullptr);
    OPENSSL_free(der);
    std::string text;
    char pair[4];
    for (unsigned int i = 0; i < digestLength; ++i) {
        // The first byte is written without a colon. pair holds ":XX" plus the terminator, so 32
        // bytes give 95 characters.
        std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : ":%02X", digest[i]);
        text += pair;
    }
    return text;
}

int ConnectTo(const char* address, int port) {
    sockaddr_storage to;
    const socklen_t length = MakeAddress(address, port, to);
    // Text that is not a literal address returns -1 before any socket is made.
    if (length == 0) return -1;
    const int fd = socket(to.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&to), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TlsTestServer::TlsTestServer(const TestCertificate& certificate, const char* address, int maxVersion,
                             std::vector<Script> scripts)
    : scripts_(std::move(scripts)) {
    ctx_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx_, certificate.certificate.get());
    SSL_CTX_use_PrivateKey(ctx_, certificate.key.get());
    if (maxVersion != 0) SSL_CTX_set_max_proto_version(ctx_, maxVersion);
    static const unsigned char kContext[] = "vorlix-test";
    // Sessions cached in ctx_ carry this id context, which the resumed data connection is checked
    // against; sizeof minus one drops the terminator.
    SSL_CTX_set_session_id_context(ctx_, kContext, sizeof kContext - 1);

    sockaddr_storage bound;
    socklen_t length = MakeAddress(address, 0, bound);
    listener_ = socket(bound.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // On any failure port_ stays 0 and no thread starts, so Join returns at once and accepted()
    // stays empty.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&bound), length) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return;
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    // Started last, after port_ is set, so Port() is final once the constructor returns.
    thread_ = std::thread([this] { Run(); });
}

TlsTestServer::~TlsTestServer() {
    // Wakes an accept that waits for a client that never came.
    if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);
    // The thread is joined before the listener is closed and ctx_ freed, because Run uses both.
    Join();
    if (listener_ >= 0) close(listener_);
    SSL_CTX_free(ctx_);
}

void TlsTestServer::Join() {
    if (thread_.joinable()) thread_.join();
}

void TlsTestServer::Run() {
    for (const Script& script : scripts_) {
        // A failed accept, for example after the destructor shuts down the listener, skips the
        // remaining scripts.
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        // A client that stops answering fails the test instead of hanging it.
        const timeval limit{.tv_sec = 20, .tv_usec = 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        SSL* ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, fd);
        // The entry is added before the handshake, so a failed handshake still appears, with
        // handshakeDone false and its script not run.
        Accepted& seen = accepted_.emplace_back();
        if (SSL_accept(ssl) == 1) {
            seen.handshakeDone = true;
            seen.resumed = SSL_session_reused(ssl) == 1;
            if (const char* name = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name); name != nullptr)
                seen.serverName = name;
            script(ssl, fd);
        }
        SSL_free(ssl);
        close(fd);
    }
}

}  // namespace vorlix::test
