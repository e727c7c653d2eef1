#include <gtest/gtest.h>

#include "core/SiteArgument.h"
#include "settings/SiteList.h"

using namespace vorlix;

namespace {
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
    const ResolvedSite r = ResolveSiteArgument("aMiNeT", 21);
    ASSERT_NE(r.listEntry, nullptr);
    EXPECT_EQ(r.site()->SiteAddress, "de.aminet.net");
    EXPECT_FALSE(r.temporary);
    FreeSiteList(siteList);
}

TEST(SiteArgument, AddressBecomesTemporarySite) {
    FreeSiteList(siteList);
    settings.DefaultProxy = true;
    struct Case {
        const char* arg;
        const char* host;
        const char* user;  // nullptr: anonymous
        const char* dir;   // nullptr: none
        int port;
    } cases[] = {
        {"ftp://anonymous@example.org:2121/pub", "example.org", "anonymous", "pub", 2121},
        {"example.org", "example.org", nullptr, nullptr, 21},
        {"ftp://example.org/pub", "example.org", nullptr, "pub", 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        const ResolvedSite r = ResolveSiteArgument(c.arg, 21);
        ASSERT_TRUE(r.temporary);
        const SiteNode& s = *r.site();
        EXPECT_EQ(s.SiteName, c.host);
        EXPECT_EQ(s.SiteAddress, c.host);
        EXPECT_EQ(s.Port, c.port);
        EXPECT_TRUE(s.Proxy);
        EXPECT_EQ(s.Anonymous, c.user == nullptr);
        if (c.user) EXPECT_EQ(s.LoginName, c.user); else EXPECT_FALSE(s.LoginName);
        if (c.dir) EXPECT_EQ(s.RemoteDir, c.dir); else EXPECT_FALSE(s.RemoteDir);
    }
    settings.DefaultProxy = false;
}
