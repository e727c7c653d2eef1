#pragma once
// A TLS server on loopback for the engine's TLS tests: certificates made
// here with OpenSSL, and a thread that accepts one connection per script,
// does the server's handshake and runs the script on it.
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vorlix::test {

struct CertificateSpec {
    std::string commonName = "vorlix test";
    std::string subjectAltName;   // as OpenSSL's config says it: "IP:127.0.0.1, DNS:localhost"
    long validFromSeconds = -3600;  // relative to now
    long validToSeconds = 86400;
};

// A self-signed certificate and its key, also written as PEM to `pemPath`
// (the certificate only: the file a client adds as trusted).
struct TestCertificate {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, X509_free};
};
TestCertificate MakeSelfSigned(const CertificateSpec& spec, const std::string& pemPath);

// The key as PEM in `path`, readable by its owner only (a server's key
// file), appended when `append`; false when it could not be written.
bool WritePrivateKey(EVP_PKEY* key, const std::string& path, bool append = false);

// `n` bytes of every value, the same on every call: a file for transfers
// that must arrive byte for byte.
std::string NoiseBytes(size_t n);

// SHA-256 over the certificate's DER, written out here without the code
// under test: "AB:CD:...".
std::string Sha256OfDer(X509* certificate);

// A client socket connected to `address`:`port`, left blocking like the
// control connection; -1 on failure.
int ConnectTo(const char* address, int port);

class TlsTestServer {
public:
    using Script = std::function<void(SSL* ssl, int fd)>;
    struct Accepted {
        bool handshakeDone = false;
        bool resumed = false;
        std::string serverName;  // the SNI the client sent
    };
    // Listens on `address` (127.0.0.1 or ::1), port 0; `maxVersion` 0 or
    // TLS1_2_VERSION, TLS1_3_VERSION.
    TlsTestServer(const TestCertificate& certificate, const char* address, int maxVersion,
                  std::vector<Script> scripts);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    int Port() const { return port_; }
    // Waits until every script has run (or the listener was closed);
    // afterwards accepted() tells what each connection did.
    void Join();
    const std::vector<Accepted>& accepted() const { return accepted_; }

private:
    void Run();

    SSL_CTX* ctx_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::vector<Script> scripts_;
    std::vector<Accepted> accepted_;
    std::thread thread_;
};

}  // namespace vorlix::test
