// What a load makes of missing keys, out-of-range numbers, hand-edited
// values and files that are no settings files at all.
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

#include "ExpectSameSettings.h"
#include "settings_file_fixture.h"

namespace vorlix::test {
namespace {

// A site and a CacheSize of 9 are set before the load, so the checks below also show that a load
// replaces the whole record and site list rather than merging into it: afterwards there are no
// sites and CacheSize is back at 5.
TEST_F(SettingsFileTest, EmptyRootDictionaryGivesMissingKeyDefaultsAndNoSites) {
    AppendSite("old site");
    settings.CacheSize = 9;
    ASSERT_TRUE(LoadSettingsFromMemory(Document("")));
    // The expected record goes through NormaliseSettings too, so it is compared like with like
    // against a loaded record, whose values a load normalises (CacheSize 0 is read as 5 in the
    // cases further down).
    Settings expected = MissingKeySettings();
    NormaliseSettings(expected);
    EXPECT_EQ(settings.LocalDir, "RAM:");
    EXPECT_EQ(settings.AnonymousPW, "user@example");
    EXPECT_FALSE(settings.LoginName);
    EXPECT_FALSE(settings.ProxyServer);
    EXPECT_EQ(settings.ProxyPort, 21);
    EXPECT_FALSE(settings.IgnoreCase);
    // The 9 set before the load is gone; 5 is what a missing CacheSize gives.
    EXPECT_EQ(settings.CacheSize, 5);
    EXPECT_TRUE(settings.ToolBar);
    EXPECT_EQ(settings.LogLines, 200);
    EXPECT_EQ(settings.BufferSize, 16384u);
    EXPECT_EQ(settings.MaxListingEntries, 5000000u);
    EXPECT_EQ(settings.LeftEdge, 0);
    EXPECT_EQ(settings.TopEdge, 0);
    EXPECT_EQ(settings.Width, 640);
    EXPECT_EQ(settings.Height, 480);
    EXPECT_EQ(settings.FontSize, 14);
    EXPECT_EQ(settings.ListFontSize, 14);
    EXPECT_EQ(settings.PubScreen, "Workbench");
    EXPECT_TRUE(settings.PassiveMode);
    EXPECT_TRUE(siteList.rows.empty());
    // Every other field too: the loaded record is the documented defaults.
    const std::string loaded = SettingsDocument();
    // The global settings are overwritten with the expected record so the same serialiser can
    // produce the text to compare against.
    settings = expected;
    EXPECT_EQ(loaded, SettingsDocument());
}

// One root-level case: the body goes inside the root dictionary, and check reads the global
// settings after the load. The name is used only as the scoped trace.
struct RootCase {
    const char* name;
    std::string body;
    std::function<void()> check;
};

TEST_F(SettingsFileTest, RootValuesAreNarrowedAndNormalised) {
    // Narrowing keeps the low bits of the parsed 64-bit number. For example, FontSize 300 becomes
    // 300 - 256 = 44, ListFontSize -1 becomes 255, LeftEdge 70000 becomes 70000 - 65536 = 4464,
    // Width 40000 becomes 40000 - 65536 = -25536, and ProxyPort 4294970424 becomes 4294970424 -
    // 4294967296 = 3128. Normalising runs after narrowing, so CacheSize 256 first becomes 0 and
    // then 5. BufferSize below 8192 is raised to 8192, but -1 narrows to 0xFFFFFFFF and stays.
    const std::vector<RootCase> cases = {
        {"FontSize 300 keeps its low 8 bits", IntegerKey("FontSize", "300"), [] { EXPECT_EQ(settings.FontSize, 44); }},
        {"ListFontSize -1", IntegerKey("ListFontSize", "-1"), [] { EXPECT_EQ(settings.ListFontSize, 255); }},
        {"CacheSize 0 becomes 5", IntegerKey("CacheSize", "0"), [] { EXPECT_EQ(settings.CacheSize, 5); }},
        {"CacheSize 256 narrows to 0, then 5", IntegerKey("CacheSize", "256"), [] { EXPECT_EQ(settings.CacheSize, 5); }},
        {"CacheSize 7", IntegerKey("CacheSize", "7"), [] { EXPECT_EQ(settings.CacheSize, 7); }},
        {"BufferSize 100 becomes 8192", IntegerKey("BufferSize", "100"), [] { EXPECT_EQ(settings.BufferSize, 8192u); }},
        {"BufferSize 4096 becomes 8192", IntegerKey("BufferSize", "4096"), [] { EXPECT_EQ(settings.BufferSize, 8192u); }},
        {"BufferSize 8192 stays", IntegerKey("BufferSize", "8192"), [] { EXPECT_EQ(settings.BufferSize, 8192u); }},
        {"BufferSize 0 becomes 8192", IntegerKey("BufferSize", "0"), [] { EXPECT_EQ(settings.BufferSize, 8192u); }},
        {"BufferSize -1 is the largest unsigned", IntegerKey("BufferSize", "-1"),
         [] { EXPECT_EQ(settings.BufferSize, 0xFFFFFFFFu); }},
        {"MaxListingEntries 0 becomes the default", IntegerKey("MaxListingEntries", "0"),
         [] { EXPECT_EQ(settings.MaxListingEntries, kDefaultMaxListingEntries); }},
        {"MaxListingEntries 10 stays", IntegerKey("MaxListingEntries", "10"),
         [] { EXPECT_EQ(settings.MaxListingEntries, 10u); }},
        {"LeftEdge 70000 keeps 16 bits", IntegerKey("LeftEdge", "70000"), [] { EXPECT_EQ(settings.LeftEdge, 4464); }},
        {"Width 40000 wraps negative", IntegerKey("Width", "40000"), [] { EXPECT_EQ(settings.Width, -25536); }},
        {"a 64-bit number keeps its low 32 bits", IntegerKey("ProxyPort", "4294970424"),
         [] { EXPECT_EQ(settings.ProxyPort, 3128); }},
        {"4294967295 is -1", IntegerKey("Cookie", "4294967295"), [] { EXPECT_EQ(settings.Cookie, -1); }},
        {"beyond 64 bits counts as missing", IntegerKey("LogLines", "9223372036854775808"),
         [] { EXPECT_EQ(settings.LogLines, 200); }},
        {"most negative 64-bit number", IntegerKey("LogLines", "-9223372036854775808"),
         [] { EXPECT_EQ(settings.LogLines, 0); }},
        {"blanks and a plus sign", IntegerKey("LogLines", " \n+42\t"), [] { EXPECT_EQ(settings.LogLines, 42); }},
        {"not a number counts as missing", IntegerKey("LogLines", "12abc"), [] { EXPECT_EQ(settings.LogLines, 200); }},
        {"hexadecimal is not read", IntegerKey("LogLines", "0x10"), [] { EXPECT_EQ(settings.LogLines, 200); }},
        {"an empty integer counts as missing", IntegerKey("LogLines", ""), [] { EXPECT_EQ(settings.LogLines, 200); }},
        {"a flag is any non-zero value", IntegerKey("Showdotfiles", "-5"), [] { EXPECT_TRUE(settings.Showdotfiles); }},
        {"a flag of 0", IntegerKey("ToolBar", "0"), [] { EXPECT_FALSE(settings.ToolBar); }},
        {"a string where a number belongs counts as missing", StringKey("LogLines", "500"),
         [] { EXPECT_EQ(settings.LogLines, 200); }},
        {"a number where a text belongs counts as missing", IntegerKey("PubScreen", "3"),
         [] { EXPECT_EQ(settings.PubScreen, "Workbench"); }},
        {"an empty string is a set, empty text", "<key name=\"LocalDir\"><string/></key>",
         [] { EXPECT_EQ(settings.LocalDir, ""); }},
        {"the last of two equal keys counts", IntegerKey("LogLines", "1") + IntegerKey("LogLines", "2"),
         [] { EXPECT_EQ(settings.LogLines, 2); }},
        {"unknown keys and elements are ignored",
         IntegerKey("NoSuchKey", "1") + "<other/><key name=\"LogLines\"><real>1.5</real></key>" +
             "<key><integer>3</integer></key>",
         [] { EXPECT_EQ(settings.LogLines, 200); }},
        {"text with character data in pieces", "<key name=\"PubScreen\"><string>a<![CDATA[<b>]]>c</string></key>",
         [] { EXPECT_EQ(settings.PubScreen, "a<b>c"); }},
    };
    // The cases share one fixture. Each load rebuilds the record from its document, so any key
    // missing from c.body takes its default again instead of keeping the last case's value.
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed load stops the whole test, and the scoped trace names the case that stopped it.
        ASSERT_TRUE(LoadSettingsFromMemory(Document(c.body)));
        c.check();
    }
}

// siteBody is the inside of one site dictionary, and check gets the single node loaded from it.
struct SiteCase {
    const char* name;
    std::string siteBody;
    std::function<void(const SiteNode&)> check;
};

// Site numbers narrow to 8 bits like the root ones. DataMode 257 becomes 1, which is
// DATA_MODE_ACTIVE. Encryption 258 becomes 2, which is ENCRYPTION_IMPLICIT. MenuType 258 also
// becomes 2, which the test expects as SITE_KIND_MEMBER. Encryption values outside 0 to 3, such as
// 4 or -1, fall back to ENCRYPTION_WHEN_OFFERED, and DataMode 3 falls back to DATA_MODE_DEFAULT.
// Port keeps 32 bits, so 65536 is not wrapped.
TEST_F(SettingsFileTest, SiteKeysTakeTheirMissingKeyDefaults) {
    const std::vector<SiteCase> cases = {
        {"no keys at all", "",
         [](const SiteNode& n) {
             // A site with no SiteName key is named "(none)"; the hand-edited file test relies on
             // the same default.
             EXPECT_EQ(n.SiteName, "(none)");
             EXPECT_TRUE(n.Anonymous);
             EXPECT_EQ(n.LocalDir, "RAM:");
             EXPECT_EQ(n.Port, 0);
             EXPECT_EQ(n.Flags, 0);
             EXPECT_EQ(n.MenuType, SITE_KIND_SITE);
             EXPECT_FALSE(n.HotList);
             EXPECT_FALSE(n.RemoteDir);
             EXPECT_FALSE(n.SiteAddress);
             EXPECT_FALSE(n.LoginName);
             EXPECT_FALSE(n.Password);
             EXPECT_EQ(n.DataMode, DATA_MODE_DEFAULT);
             EXPECT_EQ(n.Encryption, ENCRYPTION_WHEN_OFFERED);
             EXPECT_FALSE(n.TrustedCertificate);
         }},
        {"DataMode 2", IntegerKey("DataMode", "2"), [](const SiteNode& n) { EXPECT_EQ(n.DataMode, DATA_MODE_PASSIVE); }},
        {"DataMode 3 follows PassiveMode", IntegerKey("DataMode", "3"),
         [](const SiteNode& n) { EXPECT_EQ(n.DataMode, DATA_MODE_DEFAULT); }},
        {"DataMode 257 keeps 8 bits", IntegerKey("DataMode", "257"),
         [](const SiteNode& n) { EXPECT_EQ(n.DataMode, DATA_MODE_ACTIVE); }},
        {"Encryption 1", IntegerKey("Encryption", "1"),
         [](const SiteNode& n) { EXPECT_EQ(n.Encryption, ENCRYPTION_REQUIRED); }},
        {"Encryption 2", IntegerKey("Encryption", "2"),
         [](const SiteNode& n) { EXPECT_EQ(n.Encryption, ENCRYPTION_IMPLICIT); }},
        {"Encryption 3", IntegerKey("Encryption", "3"), [](const SiteNode& n) { EXPECT_EQ(n.Encryption, ENCRYPTION_OFF); }},
        {"Encryption 4 reads as 0", IntegerKey("Encryption", "4"),
         [](const SiteNode& n) { EXPECT_EQ(n.Encryption, ENCRYPTION_WHEN_OFFERED); }},
        {"Encryption -1 reads as 0", IntegerKey("Encryption", "-1"),
         [](const SiteNode& n) { EXPECT_EQ(n.Encryption, ENCRYPTION_WHEN_OFFERED); }},
        {"Encryption 258 keeps 8 bits", IntegerKey("Encryption", "258"),
         [](const SiteNode& n) { EXPECT_EQ(n.Encryption, ENCRYPTION_IMPLICIT); }},
        {"Encryption as a string counts as missing", StringKey("Encryption", "3"),
         [](const SiteNode& n) { EXPECT_EQ(n.Encryption, ENCRYPTION_WHEN_OFFERED); }},
        {"TrustedCertificate is kept as written", StringKey("TrustedCertificate", "ab:CD:ef"),
         [](const SiteNode& n) { EXPECT_EQ(n.TrustedCertificate, "ab:CD:ef"); }},
        {"Anonymous 0", IntegerKey("Anonymous", "0"), [](const SiteNode& n) { EXPECT_FALSE(n.Anonymous); }},
        {"VMSDIR 257 keeps 8 bits", IntegerKey("VMSDIR", "257"), [](const SiteNode& n) { EXPECT_EQ(n.VMSDIR, 1); }},
        {"MenuType 258 keeps 8 bits", IntegerKey("MenuType", "258"),
         [](const SiteNode& n) { EXPECT_EQ(n.MenuType, SITE_KIND_MEMBER); }},
        {"Port keeps 32 bits", IntegerKey("Port", "65536"), [](const SiteNode& n) { EXPECT_EQ(n.Port, 65536); }},
        {"a Password key of an earlier version", StringKey("Password", "old-secret"),
         [](const SiteNode& n) { EXPECT_EQ(n.Password, "old-secret"); }},
    };
    // Each siteBody is wrapped as the only element of a SiteList, so exactly one row must come
    // back.
    for (const SiteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadSettingsFromMemory(Document(SiteListKey({c.siteBody}))));
        // The size check comes first so that rows[0] is never read from an empty list.
        ASSERT_EQ(siteList.rows.size(), 1u);
        c.check(*siteList.rows[0].node);
    }
}

// One TrustedCertificates entry from its three keys; a null leaves a key out.
std::string TrustEntry(const char* host, const char* port, const char* fingerprint) {
    std::string body = "<dict>";
    // An empty string is still written as a key, unlike a null, so "" tests an empty value and
    // null tests a missing key.
    if (host) body += StringKey("Host", host);
    if (port) body += IntegerKey("Port", port);
    if (fingerprint) body += StringKey("Fingerprint", fingerprint);
    return body + "</dict>";
}

// An entry is kept only if it is a dictionary with a non-empty string Host, an integer Port from 1
// to 65535 and a non-empty string Fingerprint. Port 0, 65536 and -21 are dropped, as are keys of
// the wrong kind. Hosts match without regard to letter case, so "FTP.Example.ORG" port 21 replaces
// the first ftp.example.org port 21 entry. The expected text shows the lowercase spelling with the
// later fingerprint, FF:13. The same host on port 990 stays a separate entry. Fingerprints keep
// their case, as "cc:03" shows.
TEST_F(SettingsFileTest, TrustedCertificatesKeepEachHostAndPortAndSkipWhatIsOfNoUse) {
    const std::string body = "<key name=\"TrustedCertificates\"><array>" +
                             TrustEntry("ftp.example.org", "21", "AA:01") +
                             TrustEntry("ftp.example.org", "990", "BB:02") +  // another port
                             TrustEntry("other.example", "21", "cc:03") +     // another host
                             "<string>not an entry</string><integer>21</integer><array/>" +
                             TrustEntry(nullptr, "21", "DD:04") +              // no host
                             TrustEntry("", "21", "DD:05") +                   // empty host
                             TrustEntry("nohost.example", nullptr, "DD:06") +  // no port
                             TrustEntry("zero.example", "0", "DD:07") +
                             TrustEntry("big.example", "65536", "DD:08") +
                             TrustEntry("negative.example", "-21", "DD:09") +
                             TrustEntry("nofp.example", "21", nullptr) +
                             TrustEntry("emptyfp.example", "21", "") +
                             "<dict>" + IntegerKey("Host", "1") + IntegerKey("Port", "21") +
                             StringKey("Fingerprint", "DD:10") + "</dict>" +  // a host of the wrong kind
                             "<dict>" + StringKey("Host", "strport.example") + StringKey("Port", "21") +
                             StringKey("Fingerprint", "DD:11") + "</dict>" +  // a port of the wrong kind
                             TrustEntry("top.example", "65535", "EE:12") +
                             // The same host in other letters and the same port: the later counts.
                             TrustEntry("FTP.Example.ORG", "21", "FF:13") +
                             "</array></key>";
    ASSERT_TRUE(LoadSettingsFromMemory(Document(body)));
    EXPECT_EQ(TrustedCertificatesText(settings.TrustedCertificates),
              "ftp.example.org 21 FF:13\n"
              "ftp.example.org 990 BB:02\n"
              "other.example 21 cc:03\n"
              "top.example 65535 EE:12\n");

    // What a load keeps, a save writes and the next load reads the same.
    const std::vector<TrustedServerCertificate> loaded = settings.TrustedCertificates;
    // Saving and then reloading from the file shows that what the load filtered is also what is
    // written.
    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    // The list is cleared before the reload, so whatever comes back must have been read from the
    // file rather than left in memory.
    settings.TrustedCertificates.clear();
    ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));
    EXPECT_EQ(TrustedCertificatesText(settings.TrustedCertificates), TrustedCertificatesText(loaded));
}

// An absent key, a string, a dictionary and an empty array all give an empty list.
TEST_F(SettingsFileTest, TrustedCertificatesThatAreNoListReadAsNone) {
    for (const std::string& body : {std::string(), StringKey("TrustedCertificates", "AA:BB"),
                                    "<key name=\"TrustedCertificates\"><dict>" + StringKey("Host", "a") +
                                        "</dict></key>",
                                    std::string("<key name=\"TrustedCertificates\"><array/></key>")}) {
        SCOPED_TRACE(body);
        // A stale entry is planted before each load; the empty result then proves the load cleared
        // it rather than keeping the old list when nothing usable was found.
        settings.TrustedCertificates = {{"stale.example", 21, "AA"}};
        ASSERT_TRUE(LoadSettingsFromMemory(Document(body)));
        EXPECT_TRUE(settings.TrustedCertificates.empty());
    }
}

// The string, integer and nested array inside SiteList are skipped, and the two dictionaries keep
// their order.
TEST_F(SettingsFileTest, SiteListElementsThatAreNoDictionariesAreSkipped) {
    const std::string body = "<key name=\"SiteList\"><array><string>x</string><dict>" + StringKey("SiteName", "one") +
                             "</dict><integer>5</integer><array/><dict>" + StringKey("SiteName", "two") +
                             "</dict></array></key>";
    ASSERT_TRUE(LoadSettingsFromMemory(Document(body)));
    ASSERT_EQ(siteList.rows.size(), 2u);
    EXPECT_EQ(siteList.rows[0].node->SiteName, "one");
    EXPECT_EQ(siteList.rows[1].node->SiteName, "two");

    // A SiteList that is a string gives no sites, and it also clears the two sites from the load
    // just before.
    ASSERT_TRUE(LoadSettingsFromMemory(Document(StringKey("SiteList", "not a list"))));
    EXPECT_TRUE(siteList.rows.empty());
}

// A Password key from an older file is read into the node. The next save leaves it out of the file
// and puts it in the credential store under the site's name, address and login.
TEST_F(SettingsFileTest, OldFilePasswordsMoveToTheStoreOnTheNextSave) {
    const std::string old = Document(
        StringKey("LocalDir", "Work:") +
        SiteListKey({StringKey("SiteName", "kept") + StringKey("SiteAddress", "ftp.example.org") +
                         StringKey("LoginName", "joe") + StringKey("Password", "hunter2"),
                     StringKey("SiteName", "anon")}));
    WriteText(Path("Vorlix.xml"), old);
    ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));
    ASSERT_EQ(siteList.rows.size(), 2u);
    EXPECT_EQ(siteList.rows[0].node->Password, "hunter2");
    // A password found in the file is not looked up.
    EXPECT_EQ(LookupSitePassword(*siteList.rows[0].node), PasswordLookupStatus::Known);
    // store_->looked records every lookup made, so staying empty shows that a password already
    // read from the file is reported as Known without asking the store.
    EXPECT_TRUE(store_->looked.empty());

    ASSERT_TRUE(SaveSettings(Path("Vorlix.xml")));
    const std::string text = ReadText(Path("Vorlix.xml"));
    // Both the key name and the value are searched for across the whole file text, so neither may
    // appear anywhere.
    EXPECT_EQ(text.find("Password"), std::string::npos);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_EQ(store_->passwords[(CredentialKey{"kept", "ftp.example.org", "joe"})], "hunter2");

    // The rebuilt file no longer has the password, so after this reload the node can only get
    // "hunter2" through a store lookup, which reports Found.
    FreeSiteList(siteList);
    ASSERT_TRUE(LoadSettings(Path("Vorlix.xml")));
    EXPECT_EQ(LookupSitePassword(*siteList.rows[0].node), PasswordLookupStatus::Found);
    EXPECT_EQ(siteList.rows[0].node->Password, "hunter2");
}

// The current state, as a fingerprint to compare before and after.
std::string Snapshot() {
    // Adds each site's password, or "-" when it has none, to the serialised settings, so a change
    // to either the record or the sites shows up in the comparison.
    std::string text = SettingsDocument();
    for (const SiteRow& row : siteList.rows) text += row.node->Password.value_or("-");
    return text;
}

// Each bad input is tried from memory and from a file. Every load must return false and leave the
// settings and the site with its password exactly as they were.
TEST_F(SettingsFileTest, DocumentsThatCannotBeReadChangeNothing) {
    settings = MissingKeySettings();
    settings.LocalDir = "Work:keep";
    AppendSite("keep me").Password = "pw";
    const std::string before = Snapshot();

    // Forty nested arrays go deeper than any settings file nests, so this otherwise well-formed
    // document must be refused.
    std::string tooDeep = "<key name=\"SiteList\">";
    for (int i = 0; i < 40; ++i) tooDeep += "<array>";
    for (int i = 0; i < 40; ++i) tooDeep += "</array>";
    tooDeep += "</key>";

    // The IFF bytes are built with an explicit length of 16 because they contain NUL bytes, where
    // the C-string constructor would stop. The truncated case is the first 90 bytes of a valid
    // document.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not XML", "this is not a settings file"},
        {"truncated", Document(IntegerKey("LogLines", "5")).substr(0, 90)},
        {"another root element", "<plist><dict/></plist>"},
        {"root without a dictionary", "<vorlix-settings version=\"1\"><array/></vorlix-settings>"},
        {"empty root element", "<vorlix-settings/>"},
        {"nested deeper than any settings file", Document(tooDeep)},
        {"an old IFF file", std::string("FORM\0\0\0\x10PREFPRHD", 16)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadSettingsFromMemory(bytes));
        WriteText(Path("bad.xml"), bytes);
        EXPECT_FALSE(LoadSettings(Path("bad.xml")));
        EXPECT_EQ(Snapshot(), before);
    }
}

// A path that is missing, a FIFO, a directory or a file of 17 MiB must each make the load return
// false with nothing changed.
TEST_F(SettingsFileTest, FilesThatCannotBeOpenedChangeNothing) {
    settings = MissingKeySettings();
    AppendSite("keep me");
    const std::string before = Snapshot();

    // Opening a FIFO for reading normally blocks until a writer appears, so this case shows the
    // load turns the FIFO away without waiting for one.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0700), 0);
    {
        // A file too large to be a settings file, made sparse.
        const int fd = open(Path("huge.xml").c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // ftruncate extends the file to 17 MiB without writing data, so the file reports that size
        // while taking little disk space.
        ASSERT_EQ(ftruncate(fd, 17 * 1024 * 1024), 0);
        close(fd);
    }
    for (const char* name : {"missing.xml", "fifo", "folder", "huge.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadSettings(Path(name)));  // returns at once, even for the FIFO
        EXPECT_EQ(Snapshot(), before);
    }
}

// What users write by hand: comments, a doctype, Windows line ends, odd
// spacing and the keys in any order.
TEST_F(SettingsFileTest, HandEditedFileLoads) {
    // The text uses CRLF line ends, an XML declaration, comments, a single-quoted attribute,
    // spaces around an integer and SiteList before the other keys; none of these may stop the
    // load.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!-- my settings -->\r\n"
        "<vorlix-settings version=\"1\">\r\n"
        "  <dict>\r\n"
        "    <key name=\"SiteList\">\r\n"
        "      <array>\r\n"
        "        <dict>\r\n"
        "          <key name=\"SiteAddress\"><string>ftp.example.org</string></key>\r\n"
        "          <!-- no name: the site is called (none) -->\r\n"
        "          <key name=\"Port\">\r\n"
        "            <integer> 2121 </integer>\r\n"
        "          </key>\r\n"
        "        </dict>\r\n"
        "      </array>\r\n"
        "    </key>\r\n"
        "    <key name='LocalDir'><string>/home/me/Downloads</string></key>\r\n"
        "    <key name=\"FontSize\"><integer>12</integer></key>\r\n"
        "  </dict>\r\n"
        "</vorlix-settings>\r\n";
    WriteText(Path("hand.xml"), text);
    ASSERT_TRUE(LoadSettings(Path("hand.xml")));
    EXPECT_EQ(settings.LocalDir, "/home/me/Downloads");
    EXPECT_EQ(settings.FontSize, 12);
    ASSERT_EQ(siteList.rows.size(), 1u);
    // The site has no SiteName key, so it takes the "(none)" default.
    EXPECT_EQ(siteList.rows[0].node->SiteName, "(none)");
    EXPECT_EQ(siteList.rows[0].node->SiteAddress, "ftp.example.org");
    // The spaces around 2121 are skipped, as blanks are in the root integer case " \n+42\t".
    EXPECT_EQ(siteList.rows[0].node->Port, 2121);
}

}  // namespace
}  // namespace vorlix::test
