/*
 * Checks ParseFtpUrl: how a text splits into user, host, path and port, how each part is cut to
 * its bound, and how the scheme picks the encryption. Each table row runs under SCOPED_TRACE with
 * its text, so a failing field names the input that broke it.
 */
#include <gtest/gtest.h>

#include "core/FtpUrl.h"

using namespace vorlix;

// One expected split; an empty string marks a part the text does not give, and port 0 means no
// usable port.
struct UrlCase {
    const char* text;
    const char* user;
    const char* host;
    const char* path;
    int port;
};

TEST(ParseFtpUrl, SplitsAddresses) {
    const UrlCase cases[] = {
        {"ftp://anonymous@ftp.example.org:2121/pub", "anonymous", "ftp.example.org", "pub", 2121},
        {"ftp.example.org", "", "ftp.example.org", "", 0},
        {"ftp://ftp.example.org/pub/misc", "", "ftp.example.org", "pub/misc", 0},
        {"ftp://host:21", "", "host", "", 21},
        {"ftp://host:", "", "host", "", 0},
        {"ftp://host/", "", "host", "", 0},
        {"user:secret@host", "user:secret", "host", "", 0},  // no password part
        {"host:2121x/pub", "", "host", "/pub", 2121},         // one character after the digits skipped
        {"ftp://", "", "", "", 0},
        {"", "", "", "", 0},
        {"a@b@host", "a", "b@host", "", 0},
        {"host:99999999999999999999/x", "", "host", "x", 0},  // no overflow, no port
        {"ftp://[::1]:2121/pub", "", "::1", "pub", 2121},    // IPv6 in brackets
        {"ftp://user@[fe80::1%eth0]/", "user", "fe80::1%eth0", "", 0},
        {"[2001:db8::7]", "", "2001:db8::7", "", 0},
        {"ftps://me@host:2990/pub", "me", "host", "pub", 2990},  // the TLS schemes split alike
        {"FTPES://[::1]/x", "", "::1", "x", 0},
        {"ftp:/host", "", "ftp", "host", 0},  // no scheme: "ftp" is the host
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const FtpUrl url = ParseFtpUrl(c.text);
        EXPECT_EQ(url.user, c.user);
        EXPECT_EQ(url.host, c.host);
        EXPECT_EQ(url.path, c.path);
        EXPECT_EQ(url.port, c.port);
    }
}

// Parts longer than their bounds are cut, not refused: 40, 150 and 400 characters come back as 29,
// 99 and 254.
TEST(ParseFtpUrl, CutsPartsToTheirBounds) {
    const std::string user(40, 'u'), host(150, 'h'), path(400, 'p');
    const FtpUrl url = ParseFtpUrl("ftp://" + user + "@" + host + "/" + path);
    EXPECT_EQ(url.user, std::string(29, 'u'));
    EXPECT_EQ(url.host, std::string(99, 'h'));
    EXPECT_EQ(url.path, std::string(254, 'p'));
}

// Scheme names match in any letter case; a text without one of the three schemes gets
// ENCRYPTION_WHEN_OFFERED.
TEST(ParseFtpUrl, SchemeChoosesTheEncryption) {
    struct Case {
        const char* text;
        const char* host;
        uint8_t encryption;
    };
    const Case cases[] = {
        {"host", "host", ENCRYPTION_WHEN_OFFERED},
        {"ftp://host", "host", ENCRYPTION_WHEN_OFFERED},
        {"FTP://host", "host", ENCRYPTION_WHEN_OFFERED},
        {"ftpes://host", "host", ENCRYPTION_REQUIRED},
        {"FtpEs://host:21", "host", ENCRYPTION_REQUIRED},
        {"ftps://host", "host", ENCRYPTION_IMPLICIT},
        {"FTPS://user@host/dir", "host", ENCRYPTION_IMPLICIT},
        {"ftps.example.org", "ftps.example.org", ENCRYPTION_WHEN_OFFERED},  // a host, no scheme
        {"sftp://host", "sftp", ENCRYPTION_WHEN_OFFERED},  // not one of ours: no scheme at all
        {"ftps://", "", ENCRYPTION_IMPLICIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FtpUrl url = ParseFtpUrl(c.text);
        EXPECT_EQ(url.host, c.host);
        EXPECT_EQ(url.encryption, c.encryption);
    }
}
