// Save, then load again: every field, every row, and nothing secret in the
// file.
#include "ExpectSameSettings.h"
#include "settings_file_fixture.h"

namespace vorlix::test {
namespace {

// Distinct values in every field, each far from its default, so that a key
// written under the wrong name or read into the wrong field shows.
Settings EveryFieldSet() {
    Settings s;
    s.LocalDir = "Work:downloads";
    s.AnonymousPW = "me@example.org";
    s.LoginName = "login-name";
    s.DefaultSite = "default-site";
    s.ProxyServer = "proxy.example.org";
    s.ViewCommand = "viewer %F";
    s.HideADTPattern = "#?.(jpg|gif)";
    s.LogFile = "T:log";
    s.Showdotfiles = true;
    s.ProxyPort = 3128;
    s.DefaultProxy = true;
    s.IgnoreCase = true;
    s.Cookie = -123456;
    s.CacheSize = 200;
    s.ShowAllADTFiles = true;
    s.PreserveAminetDir = true;
    s.DeleteFiles = true;
    s.DisplayBeep = true;
    s.ShowMOTD = true;
    s.GetReadme = true;
    s.ToolBar = false;
    s.ToolBarText = false;
    s.UseDefaultFonts = false;
    s.OpenOnDefaultScreen = false;
    s.Log = false;
    s.LogLines = 777;
    s.SavePrefsSilently = true;
    // LastAminetDate also sits above 2^31, and TopEdge and Height sit at the two ends of the
    // signed 16-bit range.
    s.BufferSize = 0xFFFFFFF0u;  // above 2^31: stored as a negative 32-bit integer
    s.SortMode = 1;
    s.LastAminetDate = 0x80000001u;
    s.LastAMOTD = 1234567890u;
    s.LeftEdge = -10;
    s.TopEdge = 32767;
    s.Width = 1025;
    s.Height = -32768;
    s.SLLeftEdge = 11;
    s.SLTopEdge = 12;
    s.SLWidth = 13;
    s.SLHeight = 14;
    s.FontName = "Noto Sans.font";
    s.FontSize = 255;
    s.ListFontName = "Mono.font";
    s.ListFontSize = 9;
    s.PubScreen = "Second";
    s.PassiveMode = true;
    s.MaxListingEntries = 123457;
    // Two entries share a host and differ only by port, one host is an IPv6 address, and the
    // fingerprints differ in letter case.
    s.TrustedCertificates = {{"ftp.example.org", 21, "AA:BB:CC"},
                             {"ftp.example.org", 990, "dd:ee:ff"},
                             {"::1", 2121, "01:23:45"}};
    return s;
}

TEST_F(SettingsFileTest, EverySettingsFieldSurvivesSaveAndLoad) {
    const Settings saved = EveryFieldSet();
    settings = saved;
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    // Loading into the missing-key values rather than the saved ones means a field can only match
    // if the file carried it.
    settings = MissingKeySettings();
    ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));
    ExpectSameSettings(settings, saved);
}

TEST_F(SettingsFileTest, UnsetTextsStayUnsetAndEmptyTextsStayEmpty) {
    settings = EveryFieldSet();
    settings.LocalDir.reset();
    settings.ViewCommand.reset();
    settings.FontName.reset();
    // An empty text is not unset: ProxyServer is still written and must read back as "", not as
    // its default.
    settings.ProxyServer = "";
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    const std::string text = ReadText(Path("Vorlix.xml"));
    // Unset texts leave no key in the file at all.
    EXPECT_EQ(text.find("\"LocalDir\""), std::string::npos);
    EXPECT_EQ(text.find("\"FontName\""), std::string::npos);
    // A missing key reads as its default, which for these texts is set.
    ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));
    // The three unset texts come back as their missing-key defaults, while LogFile, which was
    // never reset, keeps "T:log".
    EXPECT_EQ(settings.LocalDir, "RAM:");
    EXPECT_EQ(settings.ViewCommand, "xdg-open %F");
    EXPECT_EQ(settings.FontName, "DejaVu Sans.font");
    EXPECT_EQ(settings.ProxyServer, "");
    EXPECT_EQ(settings.LogFile, "T:log");
}

// Texts are kept byte for byte, whatever XML would make of them.
TEST_F(SettingsFileTest, AwkwardTextsSurviveSaveAndLoad) {
    // Covers the XML specials, whitespace-only and padded text, control characters, CR and CRLF,
    // valid and invalid UTF-8, a CDATA terminator, and text that looks like an entity.
    const std::vector<std::string> texts = {
        "<&>\"'",       " leading and trailing ", "   ",        "line\nfeed", "carriage\rreturn\r\n",
        "tab\there",    std::string("\x01\x1f", 2), "Gr\xc3\xbc\xc3\x9f" "e", "not utf-8 \xff\xfe", "]]>",
        "&amp; as text"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // The list and settings are rebuilt for each text, so the loaded values can only come from
        // this round's save.
        FreeSiteList(siteList);
        settings = EveryFieldSet();
        settings.HideADTPattern = text;
        SiteNode& site = AppendSite(text);
        site.RemoteDir = text;
        ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
        // Resetting to Settings{} before the load means HideADTPattern can only hold the text if
        // it was read from the file.
        settings = Settings{};
        ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));
        EXPECT_EQ(settings.HideADTPattern, text);
        ASSERT_EQ(siteList.rows.size(), 1u);
        EXPECT_EQ(siteList.rows[0].node->SiteName, text);
        EXPECT_EQ(siteList.rows[0].node->RemoteDir, text);
    }
}

// The state expected of each loaded row: its name, kind, bar flag, depth, and whether it is hidden
// or shows its children.
struct RowShape {
    std::string name;
    uint8_t kind;
    bool bar;
    int generation;
    bool hidden;
    bool showing;
};

TEST_F(SettingsFileTest, SiteListKeepsOrderKindsExpandedStateAndFields) {
    SiteNode& plain = AppendSite("plain");
    // A negative Flags value checks that the signed value survives the file.
    plain.Flags = -7;
    plain.VMSDIR = 2;
    plain.Port = 2121;
    plain.Proxy = true;
    plain.HotList = true;
    plain.Anonymous = false;
    plain.ADT = true;
    plain.SaveRemDir = true;
    plain.RemoteDir = "/pub";
    plain.LocalDir = "Work:in";
    plain.DirString = "dirstring";
    plain.LoginName = "bob";
    plain.SiteAddress = "ftp.example.org 2121";
    plain.DataMode = DATA_MODE_PASSIVE;
    plain.Encryption = ENCRYPTION_IMPLICIT;
    plain.TrustedCertificate = "0a:1B:2c";
    AppendSite("open group", SITE_KIND_GROUP, true);
    AppendSite("member one", SITE_KIND_MEMBER);
    AppendSite("member two", SITE_KIND_MEMBER);
    // A bar row of kind SITE after the members closes the group: it is at generation 1 and is not
    // hidden.
    AppendSite("===============").BarLabel = true;
    AppendSite("closed group", SITE_KIND_GROUP);
    // A member of the closed group: after the load it is at generation 2 and hidden.
    AppendSite("hidden member", SITE_KIND_MEMBER);
    AppendSite("---", SITE_KIND_MEMBER).BarLabel = true;
    AppendSite("last").DataMode = DATA_MODE_ACTIVE;
    siteList.rows.back().node->Encryption = ENCRYPTION_OFF;
    // Derives each row's showingChildren and hidden state from the nodes' ShowChildren values as
    // they are now.
    UpdateGroupVisibility(siteList);
    // The expanded state is taken from the rows, not from the nodes: the
    // user may have toggled the tree since the list was built.
    ASSERT_TRUE(siteList.rows[1].showingChildren);
    ASSERT_FALSE(siteList.rows[5].showingChildren);
    // Node flags are flipped against the rows; the expected rows below follow the row state, so
    // the save must write that.
    siteList.rows[1].node->ShowChildren = false;
    siteList.rows[5].node->ShowChildren = true;

    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    FreeSiteList(siteList);
    ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));

    const std::vector<RowShape> expected = {
        {"plain", SITE_KIND_SITE, false, 1, false, false},
        {"open group", SITE_KIND_GROUP, false, 1, false, true},
        {"member one", SITE_KIND_MEMBER, false, 2, false, false},
        {"member two", SITE_KIND_MEMBER, false, 2, false, false},
        {"===============", SITE_KIND_SITE, true, 1, false, false},
        {"closed group", SITE_KIND_GROUP, false, 1, false, false},
        {"hidden member", SITE_KIND_MEMBER, false, 2, true, false},
        {"---", SITE_KIND_MEMBER, true, 2, true, false},
        {"last", SITE_KIND_SITE, false, 1, false, false},
    };
    ASSERT_EQ(siteList.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const SiteRow& row = siteList.rows[i];
        EXPECT_EQ(row.node->SiteName, expected[i].name);
        EXPECT_EQ(row.node->MenuType, expected[i].kind);
        EXPECT_EQ(row.node->BarLabel, expected[i].bar);
        EXPECT_EQ(row.generation, expected[i].generation);
        EXPECT_EQ(row.hidden, expected[i].hidden);
        EXPECT_EQ(row.showingChildren, expected[i].showing);
    }
    const SiteNode& back = *siteList.rows[0].node;
    EXPECT_EQ(back.Flags, -7);
    EXPECT_EQ(back.VMSDIR, 2);
    EXPECT_EQ(back.Port, 2121);
    EXPECT_TRUE(back.Proxy);
    EXPECT_TRUE(back.HotList);
    EXPECT_FALSE(back.Anonymous);
    EXPECT_TRUE(back.ADT);
    EXPECT_TRUE(back.SaveRemDir);
    EXPECT_EQ(back.RemoteDir, "/pub");
    EXPECT_EQ(back.LocalDir, "Work:in");
    EXPECT_EQ(back.DirString, "dirstring");
    EXPECT_EQ(back.LoginName, "bob");
    EXPECT_EQ(back.SiteAddress, "ftp.example.org 2121");
    EXPECT_EQ(back.DataMode, DATA_MODE_PASSIVE);
    EXPECT_EQ(back.Encryption, ENCRYPTION_IMPLICIT);
    // The fingerprint's mixed letter case is written and read without normalising.
    EXPECT_EQ(back.TrustedCertificate, "0a:1B:2c");  // kept as written
    EXPECT_EQ(siteList.rows[8].node->DataMode, DATA_MODE_ACTIVE);
    EXPECT_EQ(siteList.rows[8].node->Encryption, ENCRYPTION_OFF);
    // Row 1 never had Encryption set, and it reads back as ENCRYPTION_WHEN_OFFERED.
    EXPECT_EQ(siteList.rows[1].node->Encryption, ENCRYPTION_WHEN_OFFERED);
    // Unset site texts are not written and read back unset (LocalDir
    // excepted: its missing-key value is "RAM:").
    const SiteNode& last = *siteList.rows[8].node;
    // Unset optional texts are absent after the load, not empty strings.
    EXPECT_FALSE(last.RemoteDir);
    EXPECT_FALSE(last.SiteAddress);
    EXPECT_FALSE(last.TrustedCertificate);
    EXPECT_EQ(last.LocalDir, "RAM:");
}

// Most files never hold a trusted certificate; they get no empty list.
TEST_F(SettingsFileTest, TrustedCertificatesAreWrittenOnlyWhenThereAreAny) {
    settings = EveryFieldSet();
    // No global certificates and a site with no fingerprint, so no TrustedCertificate key of
    // either kind may appear.
    settings.TrustedCertificates.clear();
    AppendSite("no fingerprint");
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    const std::string text = ReadText(Path("Vorlix.xml"));
    EXPECT_EQ(text.find("TrustedCertificate"), std::string::npos);
    // The numeric Encryption key is written for every site, which shows the site row was written
    // without a certificate entry.
    EXPECT_NE(text.find("\"Encryption\""), std::string::npos);  // a number: always written
}

TEST_F(SettingsFileTest, PasswordsGoToTheStoreNeverIntoTheFile) {
    SiteNode& a = AppendSite("alpha");
    a.SiteAddress = "ftp.alpha.example";
    a.LoginName = "ann";
    a.Password = "s3cret-alpha";
    SiteNode& b = AppendSite("beta");
    b.SiteAddress = "ftp.beta.example";
    b.Password = "s3cret-beta";
    AppendSite("anonymous");

    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    const std::string text = ReadText(Path("Vorlix.xml"));
    EXPECT_EQ(text.find("Password"), std::string::npos);
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    // Two entries: the anonymous row has no password and stores nothing.
    EXPECT_EQ(store_->passwords.size(), 2u);
    // The store key is site name, address and login; beta has no login, so its key carries an
    // empty login name.
    EXPECT_EQ(store_->passwords[(CredentialKey{"alpha", "ftp.alpha.example", "ann"})], "s3cret-alpha");
    EXPECT_EQ(store_->passwords[(CredentialKey{"beta", "ftp.beta.example", ""})], "s3cret-beta");

    FreeSiteList(siteList);
    ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));
    ASSERT_EQ(siteList.rows.size(), 3u);
    // The load itself does not fill Password; each row gets its password from the store through
    // LookupSitePassword.
    for (const SiteRow& row : siteList.rows) LookupSitePassword(*row.node);
    EXPECT_EQ(siteList.rows[0].node->Password, "s3cret-alpha");
    EXPECT_EQ(siteList.rows[1].node->Password, "s3cret-beta");
    // Lookup finds nothing for the anonymous row, so its Password stays unset.
    EXPECT_FALSE(siteList.rows[2].node->Password);
}

TEST_F(SettingsFileTest, SavedFileIsPrivateToTheUser) {
    // With the umask at 0 and an existing file at 0644, a 0600 result can come only from the save,
    // not from the umask or the old file's mode.
    const mode_t old = umask(0);
    WriteText(Path("Vorlix.xml"), "old");
    chmod(Path("Vorlix.xml").c_str(), 0644);
    const bool saved = SaveSettings(Path("Vorlix.xml"));
    // The umask is restored before any assertion, so a failure cannot leave it at 0 for later
    // tests.
    umask(old);
    ASSERT_TRUE(saved);
    struct stat st {};
    ASSERT_EQ(stat(Path("Vorlix.xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace vorlix::test
