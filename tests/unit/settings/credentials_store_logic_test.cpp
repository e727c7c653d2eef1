// How the settings file uses the credential store: what it files, fetches
// and clears, and what it says when passwords cannot be kept.
#include <algorithm>
#include <chrono>

#include "platform/CatalogTexts.h"
#include "settings_file_fixture.h"
#include "CapturedLog.h"

namespace vorlix::test {
namespace {

bool Contains(const std::vector<CredentialKey>& keys, const CredentialKey& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

TEST_F(SettingsFileTest, RemovedPasswordIsClearedOnSave) {
    SiteNode& site = AppendSite("site");
    site.SiteAddress = "ftp.example.org";
    site.Password = "first";
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    site.Password.reset();
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    const CredentialKey key{"site", "ftp.example.org", ""};
    EXPECT_TRUE(Contains(store_->cleared, key));
    FreeSiteList(siteList);
    ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));
    EXPECT_EQ(LookupSitePassword(*siteList.rows[0].node), PasswordLookupStatus::NotFound);
    EXPECT_FALSE(siteList.rows[0].node->Password);
}

TEST_F(SettingsFileTest, PasswordsAreLookedUpWhenAskedForNotWhenLoaded) {
    for (const char* name : {"alpha", "beta", "gamma"}) AppendSite(name).SiteAddress = "host";
    AppendSite("===============").BarLabel = true;
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    store_->passwords[CredentialKey{"alpha", "host", ""}] = "alpha's";
    store_->passwords[CredentialKey{"gamma", "host", ""}] = "gamma's";
    FreeSiteList(siteList);
    store_->looked.clear();
    ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));
    EXPECT_TRUE(store_->looked.empty());

    SiteNode& alpha = *siteList.rows[0].node;
    EXPECT_EQ(LookupSitePassword(alpha), PasswordLookupStatus::Found);
    EXPECT_EQ(alpha.Password, "alpha's");
    // Known now: the store is not asked again, a change of the user's stays.
    alpha.Password = "changed";
    EXPECT_EQ(LookupSitePassword(alpha), PasswordLookupStatus::Known);
    EXPECT_EQ(alpha.Password, "changed");
    EXPECT_EQ(store_->looked.size(), 1u);
    EXPECT_EQ(LookupSitePassword(*siteList.rows[1].node), PasswordLookupStatus::NotFound);
    EXPECT_EQ(LookupSitePassword(*siteList.rows[3].node), PasswordLookupStatus::Known);  // a bar
    EXPECT_EQ(store_->looked.size(), 2u);

    // Saving clears nothing that was never looked up (gamma) and files the
    // change.
    store_->cleared.clear();
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    EXPECT_EQ(store_->passwords.at(CredentialKey{"gamma", "host", ""}), "gamma's");
    EXPECT_EQ(store_->passwords.at(CredentialKey{"alpha", "host", ""}), "changed");
    EXPECT_FALSE(Contains(store_->cleared, CredentialKey{"gamma", "host", ""}));
}

TEST_F(SettingsFileTest, ClearingSparesKeysStillInUseAndKeysWhoseLookupFailed) {
    // Two rows under the same name, address and login: the one with a
    // password wins over the one without, whatever their order.
    AppendSite("twin").SiteAddress = "host";
    SiteNode& withPassword = AppendSite("twin");
    withPassword.SiteAddress = "host";
    withPassword.Password = "kept";
    AppendSite("locked").SiteAddress = "host";
    AppendSite("===============").BarLabel = true;
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    // A site whose lookup failed (a locked keyring) still has its password
    // in the store; saving must not remove it.
    const CredentialKey locked{"locked", "host", ""};
    store_->passwords[locked] = "still there";
    store_->failingLookups.insert(locked);
    FreeSiteList(siteList);
    ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));
    for (const SiteRow& row : siteList.rows) LookupSitePassword(*row.node);
    EXPECT_FALSE(siteList.rows[2].node->Password);
    store_->cleared.clear();
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));

    EXPECT_EQ(store_->passwords.at(CredentialKey{"twin", "host", ""}), "kept");
    ASSERT_TRUE(store_->passwords.contains(locked));
    EXPECT_EQ(store_->passwords.at(locked), "still there");
    EXPECT_FALSE(Contains(store_->cleared, locked));
    // Bars have no password: never looked up, never cleared.
    const CredentialKey bar{"===============", "", ""};
    EXPECT_FALSE(Contains(store_->looked, bar));
    EXPECT_FALSE(Contains(store_->cleared, bar));

    // Once the lookup works again, the same site behaves as any other.
    store_->failingLookups.clear();
    EXPECT_EQ(LookupSitePassword(*siteList.rows[2].node), PasswordLookupStatus::Found);
    EXPECT_EQ(siteList.rows[2].node->Password, "still there");
}

TEST_F(SettingsFileTest, RunOnlyStoreKeepsPasswordsForTheRunAndSaysSoOnce) {
    SetSiteCredentials(std::make_unique<RunOnlyCredentialStore>());
    CapturedLog log;
    SiteNode& site = AppendSite("site");
    site.LoginName = "joe";
    site.Password = "run-only";
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    EXPECT_EQ(ReadText(Path("Vorlix.xml")).find("run-only"), std::string::npos);

    // "Load settings..." later in the same run still knows the password.
    FreeSiteList(siteList);
    ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));
    EXPECT_EQ(LookupSitePassword(*siteList.rows[0].node), PasswordLookupStatus::Found);
    EXPECT_EQ(siteList.rows[0].node->Password, "run-only");
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));

    const std::string notice = GetString(MSG_PASSWORDS_NOT_KEPT);
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), notice), 1);
}

class CredentialsWithoutService : public ::testing::Test {
protected:
    SettingsGlobalsGuard globals_;
    ScopedEnvironment environment_;
};

TEST_F(CredentialsWithoutService, NoBusAddressMeansNoService) {
    environment_.Unset("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(SecretServiceAnswers());
    environment_.Set("DBUS_SESSION_BUS_ADDRESS", "");
    EXPECT_FALSE(SecretServiceAnswers());
}

TEST_F(CredentialsWithoutService, ABusThatIsNotThereIsDetectedQuickly) {
    environment_.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vorlix-test-bus");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SecretServiceAnswers());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    SetSiteCredentials(nullptr);
    EXPECT_FALSE(SiteCredentials().Persistent());
}

}  // namespace
}  // namespace vorlix::test
