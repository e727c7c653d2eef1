#include <gtest/gtest.h>

#include "core/SiteArgument.h"
#include "settings/SiteList.h"

using namespace vorlix;

namespace {
// Builds a named node and moves its ownership into the global siteList.
void AddSite(const char* name, const char* address) {
    auto node = std::make_unique<SiteNode>();
    node->SiteName = name;
    node->SiteAddress = address;
    AddSiteNode(siteList, std::move(node));
}
}  // namespace

TEST(SiteArgument, FindsListEntryIgnoringCase) {
    FreeSiteList(siteList);
    AddSite("Aminet", "de.aminet.net");
    AddSite("Local", "127.0.0.1");
    // The mixed case shows that list names match without regard to case.
    const ResolvedSite r = ResolveSiteArgument("aMiNeT", 21);
    ASSERT_NE(r.listEntry, nullptr);
    EXPECT_EQ(r.site()->SiteAddress, "de.aminet.net");
    EXPECT_FALSE(r.temporary);
    FreeSiteList(siteList);
}

TEST(SiteArgument, AddressBecomesTemporarySite) {
    FreeSiteList(siteList);
    // Set so that Proxy being true on every temporary site shows it comes from this setting; it is
    // put back at the end.
    settings.DefaultProxy = true;
    struct Case {
        const char* arg;
        const char* host;
        const char* user;  // nullptr: anonymous
        const char* dir;   // nullptr: none
        int port;
        uint8_t encryption;
    } cases[] = {
        {"ftp://anonymous@example.org:2121/pub", "example.org", "anonymous", "pub", 2121, ENCRYPTION_WHEN_OFFERED},
        {"example.org", "example.org", nullptr, nullptr, 2100, ENCRYPTION_WHEN_OFFERED},
        {"ftp://example.org/pub", "example.org", nullptr, "pub", 2100, ENCRYPTION_WHEN_OFFERED},
        {"ftpes://example.org", "example.org", nullptr, nullptr, 2100, ENCRYPTION_REQUIRED},
        {"FTPES://me@example.org:2121/pub", "example.org", "me", "pub", 2121, ENCRYPTION_REQUIRED},
        {"ftps://example.org/pub", "example.org", nullptr, "pub", 990, ENCRYPTION_IMPLICIT},
        {"Ftps://example.org:2990", "example.org", nullptr, nullptr, 2990, ENCRYPTION_IMPLICIT},
        {"ftps://example.org:21", "example.org", nullptr, nullptr, 21, ENCRYPTION_IMPLICIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        // A service port that is not 21, so that a default taken from
        // anywhere else shows.
        const ResolvedSite r = ResolveSiteArgument(c.arg, 2100);
        ASSERT_TRUE(r.temporary);
        const SiteNode& s = *r.site();
        EXPECT_EQ(s.SiteName, c.host);
        EXPECT_EQ(s.SiteAddress, c.host);
        EXPECT_EQ(s.Port, c.port);
        EXPECT_EQ(s.Encryption, c.encryption);
        EXPECT_FALSE(s.TrustedCertificate);
        EXPECT_TRUE(s.Proxy);
        EXPECT_EQ(s.Anonymous, c.user == nullptr);
        // When no user or directory is given, LoginName and RemoteDir must be absent, not empty
        // strings.
        if (c.user) EXPECT_EQ(s.LoginName, c.user); else EXPECT_FALSE(s.LoginName);
        if (c.dir) EXPECT_EQ(s.RemoteDir, c.dir); else EXPECT_FALSE(s.RemoteDir);
    }
    settings.DefaultProxy = false;
}
