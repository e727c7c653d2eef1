/*
 * Turns a TLS connection into a TlsPeer. Protocol, cipher and resumption come from the SSL object.
 * The verification result, subject, issuer, validity dates and SHA-256 fingerprint come from the
 * peer certificate, held by one reference. Each helper returns an empty string when OpenSSL cannot
 * give text, so one field may be empty while the others are filled.
 */
#include "ftp/TlsPeer.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace vorlix {

namespace {

std::string NameText(const X509_NAME* name) {
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), BIO_free);
    if (!out || name == nullptr) return {};
    // Clearing ASN1_STRFLGS_ESC_MSB from the one-line flags prints bytes above 0x7F as they are
    // instead of escaping them, so UTF-8 names stay readable.
    if (X509_NAME_print_ex(out.get(), name, 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB) < 0) return {};
    char* data = nullptr;
    // The memory BIO's data has no terminator and belongs to the BIO, so it is copied by length
    // before the BIO is freed.
    const long n = BIO_get_mem_data(out.get(), &data);
    return n > 0 ? std::string(data, static_cast<size_t>(n)) : std::string();
}

std::string TimeText(const ASN1_TIME* time) {
    std::tm tm{};
    if (time == nullptr || ASN1_TIME_to_tm(time, &tm) != 1) return {};
    char text[80];
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

}  // namespace

std::string TlsFingerprint(X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (certificate == nullptr || X509_digest(certificate, EVP_sha256(), digest, &length) != 1) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        if (i > 0) text.push_back(':');
        // Each digest byte becomes two hex digits, high nibble first: 0x3C gives "3C". A 32-byte
        // SHA-256 digest yields 64 digits and 31 colons, 95 characters.
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0x0f]);
    }
    return text;
}

TlsPeer DescribeTlsPeer(SSL* ssl) {
    TlsPeer peer;
    peer.protocol = SSL_get_version(ssl);
    if (const char* cipher = SSL_get_cipher_name(ssl); cipher != nullptr) peer.cipher = cipher;
    peer.resumed = SSL_session_reused(ssl) == 1;
    // SSL_get1_peer_certificate takes a reference, which X509_free releases when certificate
    // leaves scope, on either return path.
    std::unique_ptr<X509, decltype(&X509_free)> certificate(SSL_get1_peer_certificate(ssl), X509_free);
    if (!certificate) {
        // OpenSSL reports X509_V_OK when there was nothing to verify.
        peer.verifyResult = X509_V_ERR_UNSPECIFIED;
        peer.verifyError = "the server sent no certificate";
        return peer;
    }
    peer.verifyResult = SSL_get_verify_result(ssl);
    // Verified only for X509_V_OK, which is also what verifyError's text then describes.
    peer.verified = peer.verifyResult == X509_V_OK;
    peer.verifyError = X509_verify_cert_error_string(peer.verifyResult);
    peer.subject = NameText(X509_get_subject_name(certificate.get()));
    peer.issuer = NameText(X509_get_issuer_name(certificate.get()));
    peer.notBefore = TimeText(X509_get0_notBefore(certificate.get()));
    peer.notAfter = TimeText(X509_get0_notAfter(certificate.get()));
    peer.fingerprint = TlsFingerprint(certificate.get());
    return peer;
}

}  // namespace vorlix
