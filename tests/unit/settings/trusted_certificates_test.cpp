// The certificates trusted for connections by address: matching
// fingerprints, finding one for a host and port, and storing one.
#include <gtest/gtest.h>

#include <string>

#include "ExpectSameSettings.h"
#include "settings/TrustedCertificates.h"

namespace vorlix::test {
namespace {

// Whole fingerprints are compared with letter case ignored. A prefix, a missing colon or an empty
// side on either end gives no match, even when both sides are empty.
TEST(TrustedCertificates, FingerprintsMatchWithoutLetterCaseAndNeverWhenEmpty) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"AB:CD:EF:01", "AB:CD:EF:01", true},
        {"AB:CD:EF:01", "ab:cd:ef:01", true},
        {"aB:Cd:eF:01", "Ab:cD:Ef:01", true},
        {"AB:CD:EF:01", "AB:CD:EF:02", false},
        {"AB:CD:EF:01", "AB:CD:EF", false},     // a prefix is not enough
        {"AB:CD:EF", "AB:CD:EF:01", false},
        {"ABCDEF01", "AB:CD:EF:01", false},     // the colons count
        {"", "", false},
        {"", "AB", false},
        {"AB", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(SameFingerprint(c.a, c.b), c.same);
    }
}

// The host matches without regard to letter case but otherwise exactly: no shorter name and no
// trailing dot. The port must be equal. The result is the stored fingerprint text, or nullopt.
TEST(TrustedCertificates, FindMatchesTheHostWithoutLetterCaseAndThePortExactly) {
    Settings s;
    s.TrustedCertificates = {{"ftp.example.org", 21, "AA:21"},
                             {"ftp.example.org", 990, "AA:990"},
                             {"other.example", 21, "BB:21"}};
    struct Case {
        const char* host;
        int32_t port;
        OptText found;
    };
    const Case cases[] = {
        {"ftp.example.org", 21, "AA:21"},
        {"FTP.Example.ORG", 21, "AA:21"},
        {"ftp.example.org", 990, "AA:990"},
        {"other.example", 21, "BB:21"},
        {"other.example", 990, std::nullopt},
        {"ftp.example.org", 2121, std::nullopt},
        {"ftp.example", 21, std::nullopt},
        {"ftp.example.org.", 21, std::nullopt},
        {"", 21, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + std::to_string(c.port));
        EXPECT_EQ(FindTrustedCertificate(s.TrustedCertificates, c.host, c.port), c.found);
    }
    // An empty list finds nothing.
    EXPECT_EQ(FindTrustedCertificate(TrustedCertificateList{}, "ftp.example.org", 21), std::nullopt);
}

// The steps run in order on one Settings, so each expects the list left by the step before.
// "after" is the text form: one "host port fingerprint" line per entry, in the order of first
// storing.
TEST(TrustedCertificates, StoreAddsReplacesAndSaysWhetherAnythingChanged) {
    Settings s;
    struct Step {
        const char* host;
        int32_t port;
        const char* fingerprint;
        bool changed;
        const char* after;  // the list once the step is done
    };
    // An empty host, an empty fingerprint, port 0 and port 65536 are all refused and leave the
    // list unchanged, while 65535 is stored.
    const Step steps[] = {
        {"ftp.example.org", 21, "AA:01", true, "ftp.example.org 21 AA:01\n"},
        {"ftp.example.org", 21, "AA:01", false, "ftp.example.org 21 AA:01\n"},
        // The same fingerprint in other letters is no change; the text stays.
        {"FTP.EXAMPLE.ORG", 21, "aa:01", false, "ftp.example.org 21 AA:01\n"},
        {"ftp.example.org", 990, "BB:02", true, "ftp.example.org 21 AA:01\nftp.example.org 990 BB:02\n"},
        {"other.example", 21, "CC:03", true,
         "ftp.example.org 21 AA:01\nftp.example.org 990 BB:02\nother.example 21 CC:03\n"},
        // A new certificate for a host and port replaces the old one in place.
        {"Ftp.Example.Org", 21, "DD:04", true,
         "ftp.example.org 21 DD:04\nftp.example.org 990 BB:02\nother.example 21 CC:03\n"},
        // Nothing a connection could ask for is stored.
        {"", 21, "EE:05", false,
         "ftp.example.org 21 DD:04\nftp.example.org 990 BB:02\nother.example 21 CC:03\n"},
        {"ftp.example.org", 21, "", false,
         "ftp.example.org 21 DD:04\nftp.example.org 990 BB:02\nother.example 21 CC:03\n"},
        {"new.example", 0, "EE:05", false,
         "ftp.example.org 21 DD:04\nftp.example.org 990 BB:02\nother.example 21 CC:03\n"},
        {"new.example", 65536, "EE:05", false,
         "ftp.example.org 21 DD:04\nftp.example.org 990 BB:02\nother.example 21 CC:03\n"},
        {"new.example", 65535, "EE:05", true,
         "ftp.example.org 21 DD:04\nftp.example.org 990 BB:02\nother.example 21 CC:03\nnew.example 65535 EE:05\n"},
    };
    // Both the return value and the text are checked after every step, so a refused step is seen
    // to leave the list exactly as it was.
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.host) + " " + std::to_string(step.port) + " " + step.fingerprint);
        EXPECT_EQ(StoreTrustedCertificate(s.TrustedCertificates, step.host, step.port, step.fingerprint), step.changed);
        EXPECT_EQ(TrustedCertificatesText(s.TrustedCertificates), step.after);
    }
    // The replaced entry is found through a mixed-case host, and it gives the new fingerprint.
    EXPECT_EQ(FindTrustedCertificate(s.TrustedCertificates, "FTP.example.org", 21), "DD:04");
}

}  // namespace
}  // namespace vorlix::test
