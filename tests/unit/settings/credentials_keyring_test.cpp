// Site passwords in a real Secret Service: run by with_private_keyring.sh,
// which starts a private D-Bus session with its own unlocked
// gnome-keyring-daemon and stops both afterwards.
#include <libsecret/secret.h>

#include "settings_file_fixture.h"

namespace vorlix::test {
namespace {

// Runs the settings-file fixture against a real Secret Service store, so saving and loading go
// through the keyring instead of the file.
class KeyringTest : public SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        // The environment variable must be set, so these tests never run against a keyring other
        // than the private one.
        ASSERT_NE(std::getenv("VORLIX_TEST_PRIVATE_KEYRING"), nullptr)
            << "run through with_private_keyring.sh, never against the user's own keyring";
        SetSiteCredentials(nullptr);  // choose as the program does
    }
    // A new run of the program: nothing in memory, the store chosen anew.
    void StartNewRun() {
        // Drops the loaded sites, resets settings and chooses the store again, so any password
        // seen later must have come from the file or the keyring.
        FreeSiteList(siteList);
        settings = Settings{};
        SetSiteCredentials(nullptr);
    }
    // Loads the file and looks up every password, as connecting each site
    // would.
    void LoadAndLookUp(const std::string& path) {
        // The file must load. A lookup may end in NotFound, as for a site with no password, but
        // never in Failed; why carries the reason into the failure message.
        ASSERT_TRUE(LoadSettings(path));
        for (const SiteRow& row : siteList.rows) {
            std::string why;
            EXPECT_NE(LookupSitePassword(*row.node, &why), PasswordLookupStatus::Failed) << why;
        }
    }
};

// Shows that choosing the store with nullptr picked the keyring rather than a store that keeps
// nothing.
TEST_F(KeyringTest, TheServiceIsFoundAndUsed) {
    EXPECT_TRUE(SecretServiceAnswers());
    EXPECT_TRUE(SiteCredentials().Persistent());
}

TEST_F(KeyringTest, StoreLookupAndClearWorkOnExactlyOneSite) {
    SecretServiceCredentialStore store;
    const CredentialKey key{"keyring site", "ftp.example.org", "joe"};
    // Same site name and address but another login, so it must be a separate keyring item.
    const CredentialKey otherLogin{"keyring site", "ftp.example.org", "ann"};
    ASSERT_TRUE(store.Store(key, "first"));
    ASSERT_TRUE(store.Store(key, "second"));  // replaces
    ASSERT_TRUE(store.Store(otherLogin, "ann's"));
    CredentialLookup found = store.Lookup(key);
    EXPECT_EQ(found.status, LookupStatus::Found);
    EXPECT_EQ(found.password, "second");
    // Clear removes only the exact key: the other login's password is still found afterwards.
    EXPECT_TRUE(store.Clear(key));
    EXPECT_EQ(store.Lookup(key).status, LookupStatus::NotFound);
    EXPECT_EQ(store.Lookup(otherLogin).password, "ann's");
    EXPECT_TRUE(store.Clear(key));  // nothing left is no failure
}

TEST_F(KeyringTest, ClearLeavesOtherProgramsItemsAlone) {
    // Another program's item with the same site attributes but its own
    // application value.
    SecretSchema foreign{};
    // Same schema name and site attributes as the program's items; only the application attribute,
    // "other", differs.
    foreign.name = "org.vorlix.Site";
    foreign.flags = SECRET_SCHEMA_NONE;
    foreign.attributes[0] = {"application", SECRET_SCHEMA_ATTRIBUTE_STRING};
    foreign.attributes[1] = {"site-name", SECRET_SCHEMA_ATTRIBUTE_STRING};
    foreign.attributes[2] = {"site-address", SECRET_SCHEMA_ATTRIBUTE_STRING};
    foreign.attributes[3] = {"login-name", SECRET_SCHEMA_ATTRIBUTE_STRING};
    GError* error = nullptr;
    ASSERT_TRUE(secret_password_store_sync(&foreign, SECRET_COLLECTION_DEFAULT, "other program", "theirs",
                                           nullptr, &error, "application", "other", "site-name", "shared",
                                           "site-address", "host", "login-name", "", nullptr));
    SecretServiceCredentialStore store;
    // NotFound shows that the store's lookups match on its own application value as well as on the
    // site attributes.
    EXPECT_EQ(store.Lookup({"shared", "host", ""}).status, LookupStatus::NotFound);
    // Clear reports success even though it removed nothing, and the foreign item must survive it.
    EXPECT_TRUE(store.Clear({"shared", "host", ""}));
    gchar* theirs = secret_password_lookup_sync(&foreign, nullptr, &error, "application", "other", "site-name",
                                                "shared", "site-address", "host", "login-name", "", nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_STREQ(theirs, "theirs");
    // The string returned by the libsecret lookup is freed with its own free function.
    secret_password_free(theirs);
}

TEST_F(KeyringTest, PasswordsComeBackFromTheKeyringInTheNextRun) {
    SiteNode& a = AppendSite("alpha");
    a.SiteAddress = "ftp.alpha.example";
    a.LoginName = "ann";
    a.Password = "alpha-keyring-secret";
    SiteNode& b = AppendSite("beta");
    // An address with a port after a space is still stored and found under the address as written.
    b.SiteAddress = "ftp.beta.example 2121";
    b.Password = "beta-keyring-secret";
    // A site without a password, which must come back with no password in the next run.
    AppendSite("anonymous");
    // The saved file holds neither a Password key nor the password text, so the passwords can only
    // come back from the keyring.
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    const std::string text = ReadText(Path("Vorlix.xml"));
    EXPECT_EQ(text.find("Password"), std::string::npos);
    EXPECT_EQ(text.find("keyring-secret"), std::string::npos);

    StartNewRun();
    LoadAndLookUp(Path("Vorlix.xml"));
    ASSERT_EQ(siteList.rows.size(), 3u);
    EXPECT_EQ(siteList.rows[0].node->Password, "alpha-keyring-secret");
    EXPECT_EQ(siteList.rows[1].node->Password, "beta-keyring-secret");
    EXPECT_FALSE(siteList.rows[2].node->Password);

    // The user removes a password: the next run no longer finds it.
    siteList.rows[1].node->Password.reset();
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    StartNewRun();
    LoadAndLookUp(Path("Vorlix.xml"));
    EXPECT_EQ(siteList.rows[0].node->Password, "alpha-keyring-secret");
    EXPECT_FALSE(siteList.rows[1].node->Password);
}

TEST_F(KeyringTest, OldFilePasswordMovesIntoTheKeyring) {
    // A file in the older form, with the password stored as a Password key of the site.
    WriteText(Path("old.xml"), Document(SiteListKey({StringKey("SiteName", "legacy") +
                                                     StringKey("SiteAddress", "ftp.legacy.example") +
                                                     StringKey("Password", "legacy-secret")})));
    ASSERT_TRUE(LoadSettings(Path("old.xml")));
    // Loading and saving again moves the password into the keyring and drops it from the file.
    ASSERT_TRUE(SaveSettings(Path("old.xml")));
    const std::string text = ReadText(Path("old.xml"));
    EXPECT_EQ(text.find("Password"), std::string::npos);
    EXPECT_EQ(text.find("legacy-secret"), std::string::npos);

    StartNewRun();
    // After a fresh start the password is found in the keyring, since the file no longer has it.
    LoadAndLookUp(Path("old.xml"));
    ASSERT_EQ(siteList.rows.size(), 1u);
    EXPECT_EQ(siteList.rows[0].node->Password, "legacy-secret");
}

}  // namespace
}  // namespace vorlix::test
