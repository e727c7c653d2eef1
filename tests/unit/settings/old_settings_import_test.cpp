// Import of the old IFF settings file: every field of the two record
// layouts, the file-level rules, and files that are not recognised.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../support/CapturedLog.h"
#include "../../support/SettingsGlobalsGuard.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "settings/Credentials.h"
#include "iff_test_builder.h"
#include "settings/SortMode.h"
#include "settings/OldSettingsImport.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SiteList.h"

namespace vorlix::test {
namespace {

// Mask bits of the "FWPR" strings.
enum PrefsText { kLocalDir, kAnonymousPW, kLoginName, kDefaultSite, kProxyServer, kViewCommand, kHideADTPattern,
                 kInterfaceFont, kListFont, kPubScreen };
// Mask bits of the "FWSO" strings.
enum SiteText { kSiteAddress, kSiteRemoteDir, kSiteLocalDir, kSiteDirString, kSiteLogin, kSitePassword, kSiteName };

// Puts the low (high - low + 1) bits of value at bits high..low, and anything wider is cut off.
// Field(1, 26, 23) has width 4 and gives 1 << 23. Field(9, 26, 23) still fits in four bits.
uint32_t Field(uint32_t value, unsigned high, unsigned low) {
    const unsigned width = high - low + 1;
    return (value & ((1U << width) - 1U)) << low;
}

// Each text is written with a NUL after it. std::map visits keys in ascending order, so the
// strings follow the set mask bits from lowest to highest, the order the import pairs them back
// (see PackedStringsThatRunOut).
void PutStrings(Bytes& out, const std::map<int, std::string>& texts) {
    for (const auto& [bit, text] : texts) {
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }
}

// One bit per text key. An empty map gives mask 0 and a record with no strings.
uint32_t MaskOf(const std::map<int, std::string>& texts) {
    uint32_t mask = 0;
    for (const auto& entry : texts) mask |= 1U << entry.first;
    return mask;
}

// The fixed part is 36 bytes: mask, word A, four 16-bit window values, then five 32-bit words.
// Packed strings follow. GlobalWordsAndNormalisation relies on this size when it hands in a
// 35-byte record.
struct PrefsRecord {
    std::map<int, std::string> texts;  // by mask bit, raw bytes
    uint32_t wordA = 0;
    uint32_t wordB = 0;
    uint16_t left = 0, top = 0, width = 0, height = 0;
    uint32_t lastAminetDate = 0;
    // Defaults to 8192, a value the import keeps as it is, so cases that leave it alone expect
    // 8192 back.
    uint32_t bufferSize = 8192;
    uint32_t lastAMOTD = 0;

    Bytes Encode() const {
        Bytes out;
        Put32(out, MaskOf(texts));
        Put32(out, wordA);
        Put16(out, left);
        Put16(out, top);
        Put16(out, width);
        Put16(out, height);
        Put32(out, lastAminetDate);
        Put32(out, bufferSize);
        Put32(out, wordB);
        Put32(out, lastAMOTD);
        Put32(out, 0xDEADBEEF);  // reserved
        PutStrings(out, texts);
        return out;
    }
};

// The fixed part is 28 bytes: mask, flags, word and 16 unread bytes. ReadOldSiteChunk refuses
// anything shorter, as the 27-byte record in SiteFlagWordFields shows.
struct SiteRecord {
    std::map<int, std::string> texts;
    uint32_t flags = 0;
    uint32_t word = 0;

    Bytes Encode() const {
        Bytes out;
        Put32(out, MaskOf(texts));
        Put32(out, flags);
        Put32(out, word);
        for (int i = 0; i < 4; ++i) Put32(out, 0xFFFFFFFF);  // not read
        PutStrings(out, texts);
        return out;
    }
};

// A PRHD chunk of six bytes whose first byte is the version. Version 0 is accepted.
// UnrecognisedFilesChangeNothing shows that version 1 is refused.
Bytes Header(uint8_t version = 0) { return Chunk("PRHD", {version, 0, 0, 0, 0, 0}); }
Bytes Prefs(const PrefsRecord& record) { return Chunk("FWPR", record.Encode()); }
Bytes Site(const SiteRecord& record) { return Chunk("FWSO", record.Encode()); }
// PRHD always goes first, followed by the given chunks in order, all inside a PREF FORM. The
// chunks are taken by value and moved in.
Bytes PrefFile(std::vector<Bytes> chunks) {
    // Built by appending: GCC 12 at -O3 reports a null dereference inside
    // vector::insert at the front that cannot happen.
    std::vector<Bytes> all;
    all.reserve(chunks.size() + 1);
    all.push_back(Header());
    for (Bytes& chunk : chunks) all.push_back(std::move(chunk));
    return Form("PREF", all);
}

// Word A with the given ProxyPort, Cookie and CacheSize and every flag clear.
uint32_t WordA(uint32_t proxyPort, uint32_t cookie, uint32_t cacheSize) {
    // ProxyPort fills bits 30..15 (16 bits), Cookie bits 12..5 (8 bits) and CacheSize bits 4..1 (4
    // bits). Bits 31, 14, 13 and 0 stay clear.
    return Field(proxyPort, 30, 15) | Field(cookie, 12, 5) | Field(cacheSize, 4, 1);
}

// Port fills bits 28..13 and the menu kind bits 9..8. Every other flag stays clear.
uint32_t SiteWord(uint32_t port, uint32_t menuType) { return Field(port, 28, 13) | Field(menuType, 9, 8); }

// SetUp gives settings, sortMode and the site list ("Previous") known values. Each test can then
// tell which values an import replaced and which it left as they were.
class OldSettingsImport : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so pattern then holds the new directory's path.
        char pattern[] = "/tmp/vorlix-oldprefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        settings = Settings();
        settings.LocalDir = "RAM:";
        settings.AnonymousPW = "me@old";
        settings.ViewCommand = "old view";
        settings.HideADTPattern = "#?.old";
        settings.LogFile = "old.log";
        settings.PubScreen = "OldScreen";
        settings.FontName = "Old.font";
        settings.FontSize = 11;
        settings.ListFontName = "OldList.font";
        settings.ListFontSize = 12;
        settings.LogLines = 123;
        settings.ToolBarText = true;
        settings.Log = true;
        settings.Cookie = 0;
        settings.BufferSize = 4444;
        // sortMode is the order in effect, kept apart from settings.SortMode. Both are checked
        // after an import.
        sortMode = 0;
        FreeSiteList(siteList);
        auto previous = NewSiteNode();
        previous->SiteName = "Previous";
        AddSiteNode(siteList, std::move(previous));
    }
    void TearDown() override {
        FreeSiteList(siteList);
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    SettingsGlobalsGuard globals_;

    std::string Write(const Bytes& bytes, const std::string& name = "old.prefs") {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Each call writes old.prefs again and imports that path, so one test can run several imports
    // in a row.
    bool Import(const Bytes& bytes) { return ImportOldSettings(Write(bytes)); }

    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        // "<unset>" marks a row with no name. It differs from "(none)", the name the import itself
        // gives.
        for (const SiteRow& row : siteList.rows) names.push_back(row.node->SiteName.value_or("<unset>"));
        return names;
    }

    std::string dir_;
};

TEST_F(OldSettingsImport, OneRecordOfSettingsAndThreeSites) {
    PrefsRecord prefs;
    prefs.texts = {{kLocalDir, "Work:Downloads"}, {kAnonymousPW, "joe@example.org"}, {kLoginName, "login"},
                   {kDefaultSite, "default"}, {kProxyServer, "proxy.example.org"}, {kViewCommand, "view %F"},
                   {kHideADTPattern, "#?.readme"}, {kInterfaceFont, "Xen.font/8"}, {kListFont, "Topaz.font/9"},
                   {kPubScreen, "FTPScreen"}};
    // ProxyPort 8021, Cookie 0 and CacheSize 9, plus bits 31, 14 and 0. The expectations below
    // show which settings those three bits turn on.
    prefs.wordA = (1U << 31) | WordA(8021, 0, 9) | (1U << 14) | 1U;
    // Sort order 1 sits in bits 26..23. Bits 30, 28, 22 and 20 are set, and so are the low 19 bits
    // (0x7FFFF).
    prefs.wordB = (1U << 30) | (1U << 28) | Field(1, 26, 23) | (1U << 22) | (1U << 20) | 0x7FFFF;
    prefs.left = 10;
    prefs.top = 20;
    prefs.width = 700;
    prefs.height = 500;
    prefs.lastAminetDate = 0x12345678;
    prefs.bufferSize = 32768;
    prefs.lastAMOTD = 0xCAFEBABE;

    SiteRecord group;
    group.texts = {{kSiteName, "Mirrors"}};
    // A group kind with bit 11 (Hotlist) and bit 7 (show children). Its member below is therefore
    // visible.
    group.word = SiteWord(0, SITE_KIND_GROUP) | (1U << 11) | (1U << 7);
    SiteRecord member;
    member.texts = {{kSiteAddress, "ftp.aminet.net"}, {kSiteRemoteDir, "/pub/aminet"}, {kSiteName, "Aminet"}};
    // Port 21, member kind, Hotlist, bit 10 (anonymous) and bit 5 (Aminet). The name comes from
    // the text, not from the address.
    member.word = SiteWord(21, SITE_KIND_MEMBER) | (1U << 11) | (1U << 10) | (1U << 5);
    SiteRecord site;
    site.texts = {{kSiteAddress, "files.example.com 2121"}, {kSiteRemoteDir, "/incoming"},
                  {kSiteLocalDir, "Work:In"}, {kSiteDirString, "dirs"}, {kSiteLogin, "joe"},
                  {kSitePassword, "secret"}, {kSiteName, "Files"}};
    // The flags word is kept as a signed 32-bit value, so the top bit makes Flags negative.
    site.flags = 0x80000001;
    // Operating system 1, port 2121 and bit 12 (proxy). The low five bits are ones the import does
    // not read.
    site.word = Field(1, 31, 29) | SiteWord(2121, SITE_KIND_SITE) | (1U << 12) | 0x1F;

    // FWPR comes before the sites, so the site passwords use this file's Cookie.
    ASSERT_TRUE(Import(PrefFile({Prefs(prefs), Site(group), Site(member), Site(site)})));

    const Settings& s = settings;
    EXPECT_EQ(s.LocalDir, "Work:Downloads");
    EXPECT_EQ(s.AnonymousPW, "joe@example.org");
    EXPECT_EQ(s.LoginName, "login");
    EXPECT_EQ(s.DefaultSite, "default");
    EXPECT_EQ(s.ProxyServer, "proxy.example.org");
    EXPECT_EQ(s.ViewCommand, "view %F");
    EXPECT_EQ(s.HideADTPattern, "#?.readme");
    // The font text is split at its last slash into name and size.
    EXPECT_EQ(s.FontName, "Xen.font");
    EXPECT_EQ(s.FontSize, 8);
    EXPECT_EQ(s.ListFontName, "Topaz.font");
    EXPECT_EQ(s.ListFontSize, 9);
    EXPECT_EQ(s.PubScreen, "FTPScreen");
    EXPECT_TRUE(s.Showdotfiles);
    EXPECT_EQ(s.ProxyPort, 8021);
    EXPECT_TRUE(s.DefaultProxy);
    EXPECT_FALSE(s.IgnoreCase);
    EXPECT_EQ(s.Cookie, 0);
    EXPECT_EQ(s.CacheSize, 9);
    EXPECT_TRUE(s.ShowAllADTFiles);
    EXPECT_EQ(s.LeftEdge, 10);
    EXPECT_EQ(s.TopEdge, 20);
    EXPECT_EQ(s.Width, 700);
    EXPECT_EQ(s.Height, 500);
    EXPECT_EQ(s.LastAminetDate, 0x12345678U);
    EXPECT_EQ(s.BufferSize, 32768U);
    EXPECT_EQ(s.LastAMOTD, 0xCAFEBABEU);
    EXPECT_FALSE(s.PreserveAminetDir);
    EXPECT_TRUE(s.DeleteFiles);
    EXPECT_FALSE(s.DisplayBeep);
    EXPECT_TRUE(s.ShowMOTD);
    EXPECT_FALSE(s.GetReadme);
    // Sort order 1 goes both into settings.SortMode and into the order in effect.
    EXPECT_EQ(s.SortMode, 1);
    EXPECT_EQ(sortMode, 1);
    EXPECT_TRUE(s.ToolBar);
    EXPECT_FALSE(s.UseDefaultFonts);
    EXPECT_TRUE(s.OpenOnDefaultScreen);
    // Not in the old format: kept.
    EXPECT_EQ(s.LogFile, "old.log");
    EXPECT_EQ(s.LogLines, 123);
    EXPECT_TRUE(s.ToolBarText);
    EXPECT_TRUE(s.Log);

    ASSERT_EQ(RowNames(), (std::vector<std::string>{"Mirrors", "Aminet", "Files"}));
    const SiteRow& groupRow = siteList.rows[0];
    EXPECT_EQ(groupRow.node->MenuType, SITE_KIND_GROUP);
    EXPECT_TRUE(groupRow.node->ShowChildren);
    EXPECT_TRUE(groupRow.hasChildren);
    EXPECT_TRUE(groupRow.showingChildren);
    EXPECT_TRUE(groupRow.node->HotList);

    const SiteRow& memberRow = siteList.rows[1];
    EXPECT_EQ(memberRow.node->MenuType, SITE_KIND_MEMBER);
    // The member sits one level below the group it follows.
    EXPECT_EQ(memberRow.generation, 2);
    EXPECT_FALSE(memberRow.hidden);  // its group is expanded
    EXPECT_EQ(memberRow.node->SiteAddress, "ftp.aminet.net");
    EXPECT_EQ(memberRow.node->RemoteDir, "/pub/aminet");
    EXPECT_EQ(memberRow.node->Port, 21);
    EXPECT_TRUE(memberRow.node->Anonymous);
    EXPECT_TRUE(memberRow.node->ADT);
    // The record carries no password text, so Password stays unset instead of empty.
    EXPECT_FALSE(memberRow.node->Password);

    const SiteNode& files = *siteList.rows[2].node;
    EXPECT_EQ(files.SiteAddress, "files.example.com 2121");
    EXPECT_EQ(files.RemoteDir, "/incoming");
    EXPECT_EQ(files.LocalDir, "Work:In");
    EXPECT_EQ(files.DirString, "dirs");
    EXPECT_EQ(files.LoginName, "joe");
    // The file's Cookie is 0, and a low byte of 0 leaves the stored password as it is.
    EXPECT_EQ(files.Password, "secret");
    EXPECT_EQ(files.Flags, static_cast<int32_t>(0x80000001));
    EXPECT_EQ(files.VMSDIR, 1);
    EXPECT_EQ(files.Port, 2121);
    EXPECT_TRUE(files.Proxy);
    EXPECT_FALSE(files.HotList);
    EXPECT_FALSE(files.Anonymous);
    EXPECT_FALSE(files.ADT);
    EXPECT_FALSE(files.BarLabel);
    EXPECT_FALSE(files.SaveRemDir);
    EXPECT_EQ(files.MenuType, SITE_KIND_SITE);
    // The old format knows no TLS: TLS when the server offers it.
    for (const SiteRow& row : siteList.rows) {
        EXPECT_EQ(row.node->Encryption, ENCRYPTION_WHEN_OFFERED);
        EXPECT_FALSE(row.node->TrustedCertificate);
    }
}

TEST_F(OldSettingsImport, SiteFlagWordFields) {
    struct Case {
        const char* title;
        uint32_t word;
        bool withLogin;
        const char* field;
        int expected;
    };
    // A site is anonymous when bit 10 is set or it has no login name. Only a login name with bit
    // 10 clear makes it not anonymous.
    const Case cases[] = {
        {"bit 10 clear, no login name: anonymous", 0, false, "Anonymous", 1},
        {"bit 10 clear, a login name: not anonymous", 0, true, "Anonymous", 0},
        {"bit 10 set, a login name: anonymous", 1U << 10, true, "Anonymous", 1},
        {"port", SiteWord(2121, 0), true, "Port", 2121},
        {"a port above 32767 stays positive", SiteWord(0xFFFF, 0), true, "Port", 65535},
        {"operating system", Field(2, 31, 29), true, "VMSDIR", 2},
        {"proxy", 1U << 12, true, "Proxy", 1},
        {"hotlist", 1U << 11, true, "HotList", 1},
        {"menu type member", SiteWord(0, 2), true, "MenuType", 2},
        {"menu type 3 is no kind: a site", SiteWord(0, 3), true, "MenuType", 0},
        {"show children", 1U << 7, true, "ShowChildren", 1},
        {"bar", 1U << 6, true, "BarLabel", 1},
        {"aminet", 1U << 5, true, "ADT", 1},
        {"unread bits change nothing", 0x1F, true, "ADT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        SiteRecord record;
        record.word = c.word;
        // A login name is set only where a case asks for one, since it decides the anonymous rule.
        if (c.withLogin) record.texts[kSiteLogin] = "user";
        const auto node = ReadOldSiteChunk(record.Encode());
        ASSERT_NE(node, nullptr);
        // The node's fields are copied as ints under their names, so each case can pick the one it
        // checks.
        const std::map<std::string, int> fields = {
            {"Anonymous", node->Anonymous}, {"Port", node->Port},       {"VMSDIR", node->VMSDIR},
            {"Proxy", node->Proxy},         {"HotList", node->HotList}, {"MenuType", node->MenuType},
            {"ShowChildren", node->ShowChildren}, {"BarLabel", node->BarLabel}, {"ADT", node->ADT},
        };
        EXPECT_EQ(fields.at(c.field), c.expected);
        // None of these words sets SaveRemDir.
        EXPECT_FALSE(node->SaveRemDir);
    }
    EXPECT_EQ(ReadOldSiteChunk(Bytes(27, 0)), nullptr);  // shorter than the fixed part
}

TEST_F(OldSettingsImport, SitesWithoutNameTakeTheAddressOrNone) {
    SiteRecord named;
    named.texts = {{kSiteAddress, "a.example"}, {kSiteName, "Named"}};
    SiteRecord addressOnly;
    addressOnly.texts = {{kSiteAddress, "b.example"}};
    SiteRecord neither;
    ASSERT_TRUE(Import(PrefFile({Site(named), Site(addressOnly), Site(neither)})));
    // A site without a name takes its address as its name. With neither, it is named "(none)" and
    // its address stays unset.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Named", "b.example", "(none)"}));
    EXPECT_FALSE(siteList.rows[2].node->SiteAddress);
}

TEST_F(OldSettingsImport, GlobalWordsAndNormalisation) {
    struct Case {
        const char* title;
        uint32_t wordA;
        uint32_t wordB;
        uint32_t bufferSize;
        int32_t proxyPort;
        int cacheSize;
        uint32_t expectedBuffer;
        bool toolBar;
        int settingsSortMode;
        int currentOrder;
    };
    // Normalisation rules: ProxyPort 0 becomes 21 and CacheSize 0 becomes 5. Buffers of 100 and 0
    // become 8192, while 70000 stays. Bit 21 of word B turns the toolbar images off.
    const Case cases[] = {
        {"proxy port 0 means 21", WordA(0, 0, 3), 0, 8192, 21, 3, 8192, true, 0, 0},
        {"proxy port above 32767 stays positive", WordA(40000, 0, 3), 0, 8192, 40000, 3, 8192, true, 0, 0},
        {"bit 21 set: no toolbar images", WordA(21, 0, 3), 1U << 21, 8192, 21, 3, 8192, false, 0, 0},
        {"cache size 0 becomes 5", WordA(21, 0, 0), 0, 8192, 21, 5, 8192, true, 0, 0},
        {"cache size 15 stays 15", WordA(21, 0, 15), 0, 8192, 21, 15, 8192, true, 0, 0},
        {"buffer 100 becomes 8192", WordA(21, 0, 1), 0, 100, 21, 1, 8192, true, 0, 0},
        {"buffer 0 becomes 8192", WordA(21, 0, 1), 0, 0, 21, 1, 8192, true, 0, 0},
        {"buffer 70000 stays", WordA(21, 0, 1), 0, 70000, 21, 1, 70000, true, 0, 0},
        {"sort by date", WordA(21, 0, 1), Field(1, 26, 23), 8192, 21, 1, 8192, true, 1, 1},
        {"an unknown order sorts by name", WordA(21, 0, 1), Field(9, 26, 23), 8192, 21, 1, 8192, true, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Starts from the other order so the check proves the import wrote it. An expected 0
        // starts from 1.
        sortMode = 1 - c.currentOrder;
        PrefsRecord record;
        record.wordA = c.wordA;
        record.wordB = c.wordB;
        record.bufferSize = c.bufferSize;
        // The record is handed straight to the reader, with no file and no PRHD.
        ASSERT_TRUE(ReadOldPrefsChunk(record.Encode()));
        EXPECT_EQ(settings.ProxyPort, c.proxyPort);
        EXPECT_EQ(settings.CacheSize, c.cacheSize);
        EXPECT_EQ(settings.BufferSize, c.expectedBuffer);
        EXPECT_EQ(settings.ToolBar, c.toolBar);
        EXPECT_EQ(settings.SortMode, c.settingsSortMode);
        EXPECT_EQ(sortMode, c.currentOrder);
    }
    const Settings before = settings;
    // 35 bytes is one short of the 36-byte fixed part. The record is refused before any field
    // changes.
    EXPECT_FALSE(ReadOldPrefsChunk(Bytes(35, 0xFF)));  // shorter than the fixed part
    EXPECT_EQ(settings.ProxyPort, before.ProxyPort);
    EXPECT_EQ(settings.Cookie, before.Cookie);
}

TEST_F(OldSettingsImport, FontStrings) {
    struct Case {
        const char* text;
        const char* name;
        std::optional<uint16_t> size;
    };
    // The size is read from the leading digits after the last slash, and a text with no digits
    // there gives no size. 300 is expected as 44 (300 less 256), and an overflowing digit run as
    // 255.
    const Case cases[] = {
        {"Xen.font/8", "Xen.font", 8},
        {"Xen.font/x8", "Xen.font", std::nullopt},
        {"Xen.font/", "Xen.font", std::nullopt},
        {"Xen.font", "Xen.font", std::nullopt},
        {"Big.font/300", "Big.font", 44},
        {"Huge.font/99999999999999999999", "Huge.font", static_cast<uint16_t>(255)},
        {"Sub/Dir.font/12", "Sub/Dir.font", 12},
        {"/9", "", 9},
        {"Mixed.font/13pt", "Mixed.font", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FontSpec spec = SplitFontSpec(c.text);
        EXPECT_EQ(spec.name, c.name);
        EXPECT_EQ(spec.size, c.size);

        // Known sizes before each case let value_or show that a missing size keeps the previous
        // one. The names are always replaced, even with an empty one.
        settings.FontName = "Before.font";
        settings.FontSize = 7;
        settings.ListFontSize = 6;
        PrefsRecord record;
        record.texts = {{kInterfaceFont, c.text}, {kListFont, c.text}};
        ASSERT_TRUE(ReadOldPrefsChunk(record.Encode()));
        EXPECT_EQ(settings.FontName, c.name);
        EXPECT_EQ(settings.ListFontName, c.name);
        EXPECT_EQ(settings.FontSize, c.size.value_or(7));
        EXPECT_EQ(settings.ListFontSize, c.size.value_or(6));
    }
}

// The first count bytes. count must not be larger than bytes.size().
Bytes Prefix(const Bytes& bytes, size_t count) { return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)); }

// XOR with one key byte. Applying it twice restores the text, and key 0 changes nothing.
Bytes Scramble(const std::string& text, uint8_t key) {
    Bytes out;
    for (const char c : text) out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(c) ^ key));
    return out;
}

TEST_F(OldSettingsImport, PasswordsAreUnscrambledWithTheCookiesLowByte) {
    struct Case {
        const char* title;
        int32_t cookieBefore;      // in effect before the import
        std::optional<uint32_t> fileCookie;  // the FWPR's 8 bits; none: no FWPR
        bool sitesFirst;           // the FWSO chunks come before the FWPR
        uint8_t key;               // what the password was scrambled with
    };
    // The key is the low byte of the Cookie in effect when the FWSO is read. A FWPR only counts
    // for sites after it. With no FWPR, 0x1C3 gives the key 0xC3.
    const Case cases[] = {
        {"a Cookie whose low byte is 0 leaves the text as stored", 0x300, 0x00, false, 0x00},
        {"the file's Cookie", 0, 0x5A, false, 0x5A},
        {"a Cookie with the high bit set", 0, 0xA5, false, 0xA5},
        {"sites before the settings use the Cookie in effect before", 0x3C, 0x5A, true, 0x3C},
        {"no settings record: the Cookie in effect", 0x1C3, std::nullopt, false, 0xC3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        settings.Cookie = c.cookieBefore;
        SiteRecord site;
        const Bytes scrambled = Scramble("pa55word", c.key);
        site.texts = {{kSiteName, "S"}, {kSiteLogin, "joe"}, {kSitePassword, std::string(scrambled.begin(), scrambled.end())}};
        std::vector<Bytes> chunks;
        if (c.fileCookie) {
            PrefsRecord prefs;
            prefs.wordA = WordA(21, *c.fileCookie, 1);
            chunks.push_back(Prefs(prefs));
        }
        // Inserting at the front puts the site before the FWPR.
        chunks.insert(c.sitesFirst ? chunks.begin() : chunks.end(), Site(site));
        ASSERT_TRUE(Import(PrefFile(chunks)));
        ASSERT_EQ(siteList.rows.size(), 1U);
        EXPECT_EQ(siteList.rows[0].node->Password, "pa55word");
        if (c.fileCookie) {
            // Cookie is kept signed, so only its low eight bits are compared with the file's
            // value.
            EXPECT_EQ(static_cast<uint8_t>(settings.Cookie), *c.fileCookie);
        }
    }
    // The last case had no FWPR, so the Cookie set before it is still in effect.
    EXPECT_EQ(settings.Cookie, 0x1C3);
    settings.Cookie = 0xA5;
    PrefsRecord prefs;
    prefs.wordA = WordA(21, 0xA5, 1);
    ASSERT_TRUE(ReadOldPrefsChunk(prefs.Encode()));
    // 0xA5 is 165, and read as signed eight bits that is 165 - 256 = -91.
    EXPECT_EQ(settings.Cookie, -91);  // eight signed bits
}

TEST_F(OldSettingsImport, APasswordByteThatUnscramblesToNulEndsThePassword) {
    settings.Cookie = 0x41;
    SiteRecord site;
    // With key 0x41, 0x20 gives 0x61 and 0x41 gives 0. The password stops at that byte, so the
    // third byte is never used.
    site.texts = {{kSiteName, "S"}, {kSitePassword, "\x20\x41\x22"}};  // "a", NUL, "c"
    const auto node = ReadOldSiteChunk(site.Encode());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Password, "a");
}

TEST_F(OldSettingsImport, AnOversizedChunkIsSkipped) {
    SiteRecord first;
    first.texts = {{kSiteName, "First"}};
    SiteRecord huge;
    // 28 fixed bytes, then "Huge" and its NUL (5), 44966 x's and a NUL (1), make exactly 50000.
    huge.texts = {{kSiteName, "Huge"}, {kSiteDirString, std::string(50000 - 28 - 5 - 1, 'x')}};
    SiteRecord last;
    last.texts = {{kSiteName, "Last"}};
    ASSERT_EQ(huge.Encode().size(), 50000U);
    // The import does not load the oversized chunk, yet it still reads the chunk after it.
    ASSERT_TRUE(Import(PrefFile({Site(first), Site(huge), Site(last)})));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"First", "Last"}));
}

TEST_F(OldSettingsImport, TextsTheFileDoesNotCarry) {
    PrefsRecord prefs;
    // Only mask bits 0 and 6 are set, so the record carries just these two strings.
    prefs.texts = {{kLocalDir, "Work:"}, {kHideADTPattern, "#?.new"}};  // no bit 5, no bit 9
    ASSERT_TRUE(Import(PrefFile({Prefs(prefs)})));
    EXPECT_EQ(settings.LocalDir, "Work:");
    EXPECT_EQ(settings.HideADTPattern, "#?.new");
    // The six released texts stay unset...
    EXPECT_FALSE(settings.ViewCommand);
    EXPECT_FALSE(settings.AnonymousPW);
    EXPECT_FALSE(settings.LoginName);
    EXPECT_FALSE(settings.DefaultSite);
    EXPECT_FALSE(settings.ProxyServer);
    // ...the others keep their values.
    EXPECT_EQ(settings.PubScreen, "OldScreen");
    EXPECT_EQ(settings.FontName, "Old.font");
    EXPECT_EQ(settings.FontSize, 11);
    EXPECT_EQ(settings.ListFontName, "OldList.font");
    EXPECT_EQ(settings.LogFile, "old.log");
    // A file with no FWSO chunks still replaces the site list, and "Previous" is gone.
    EXPECT_TRUE(siteList.rows.empty());
}

// The old file's Amiga viewer gives way to the desktop's opener; the data
// mode and the trusted certificates, which the old format does not carry,
// stay as they were.
TEST_F(OldSettingsImport, AnAmigaViewerGivesWayAndTheDataModeStays) {
    // Run with both data modes to show the import carries PassiveMode over whichever way it was
    // set.
    for (const bool passive : {false, true}) {
        settings.PassiveMode = passive;
        settings.TrustedCertificates = {{"ftp.example.org", 21, "AA:BB"}};
        CapturedLog log;
        PrefsRecord prefs;
        prefs.texts = {{kViewCommand, "SYS:Utilities/MultiView %F"}};
        ASSERT_TRUE(Import(PrefFile({Prefs(prefs)})));
        // The replacement is logged exactly once, naming both the old command and the new one.
        EXPECT_EQ(settings.ViewCommand, "xdg-open %F");
        EXPECT_EQ(log.Lines(), std::vector<std::string>{FormatText(GetString(MSG_VIEW_COMMAND_REPLACED),
                                                                   "SYS:Utilities/MultiView %F", "xdg-open %F")});
        EXPECT_EQ(settings.PassiveMode, passive);
        ASSERT_EQ(settings.TrustedCertificates.size(), 1u);
        EXPECT_EQ(settings.TrustedCertificates[0].fingerprint, "AA:BB");
    }
}

TEST_F(OldSettingsImport, PackedStringsThatRunOut) {
    // The mask promises three strings; the last one has no terminator and a
    // fourth is missing altogether.
    Bytes record = SiteRecord().Encode();
    // Byte 3 is the low byte of the big-endian mask. 0x47 sets bits 0, 1, 2 and 6.
    record[3] = 0x47;  // SiteAddress, RemoteDir, LocalDir, SiteName
    // "host" and a NUL (5), "/dir" and a NUL (5), and 17 bytes with no terminator make 27. The
    // last string is taken up to the end of the record.
    const std::string strings("host\0/dir\0Work:unterminated", 27);
    record.insert(record.end(), strings.begin(), strings.end());
    const auto node = ReadOldSiteChunk(record);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->SiteAddress, "host");
    EXPECT_EQ(node->RemoteDir, "/dir");
    EXPECT_EQ(node->LocalDir, "Work:unterminated");
    EXPECT_FALSE(node->SiteName);
}

TEST_F(OldSettingsImport, TextsAreConvertedFromLatin1) {
    SiteRecord site;
    site.texts = {{kSiteName, "M\xFCnchen"}, {kSiteRemoteDir, "/pub/\xE9t\xE9"}};
    ASSERT_TRUE(Import(PrefFile({Site(site)})));
    // Latin-1 0xFC (ü) becomes UTF-8 C3 BC, and 0xE9 (é) becomes C3 A9.
    EXPECT_EQ(siteList.rows[0].node->SiteName, "M\xC3\xBCnchen");
    EXPECT_EQ(siteList.rows[0].node->RemoteDir, "/pub/\xC3\xA9t\xC3\xA9");
}

TEST_F(OldSettingsImport, MembersOfCollapsedGroupsAreHidden) {
    SiteRecord collapsed;
    collapsed.texts = {{kSiteName, "G"}};
    // Bit 7 is clear, so the group is collapsed and the member after it is hidden.
    collapsed.word = SiteWord(0, SITE_KIND_GROUP);
    SiteRecord member;
    member.texts = {{kSiteName, "m"}};
    member.word = SiteWord(21, SITE_KIND_MEMBER);
    SiteRecord expanded = collapsed;
    expanded.texts = {{kSiteName, "H"}};
    // A copy of the collapsed group's word with bit 7 added, so its member is shown.
    expanded.word |= 1U << 7;
    SiteRecord member2 = member;
    member2.texts = {{kSiteName, "h"}};
    ASSERT_TRUE(Import(PrefFile({Site(collapsed), Site(member), Site(expanded), Site(member2)})));
    ASSERT_EQ(siteList.rows.size(), 4U);
    EXPECT_TRUE(siteList.rows[1].hidden);
    EXPECT_FALSE(siteList.rows[3].hidden);
    EXPECT_FALSE(siteList.rows[0].showingChildren);
    EXPECT_TRUE(siteList.rows[2].showingChildren);
}

TEST_F(OldSettingsImport, ACutFileImportsWhatIsWhole) {
    SiteRecord a, b, c;
    a.texts = {{kSiteName, "A"}};
    b.texts = {{kSiteName, "B"}};
    c.texts = {{kSiteName, "C"}, {kSiteAddress, "c.example"}};
    Bytes file = PrefFile({Site(a), Site(b), Site(c)});
    // C's chunk is 8 + 28 + 10 ("c.example" and NUL) + 2 ("C" and NUL) = 48 bytes. Cutting 6
    // leaves it short while the FORM size still claims it. Only C is dropped, and the import
    // succeeds.
    file.resize(file.size() - 6);
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"A", "B"}));

    // Records too short for their fixed part are skipped too.
    ASSERT_TRUE(Import(PrefFile({Chunk("FWPR", Bytes(20, 0xFF)), Chunk("FWSO", Bytes(10, 0)), Site(a)})));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(settings.PubScreen, "OldScreen");
}

TEST_F(OldSettingsImport, UnrecognisedFilesChangeNothing) {
    SiteRecord site;
    site.texts = {{kSiteName, "New"}};
    PrefsRecord prefs;
    prefs.texts = {{kViewCommand, "new view"}};
    prefs.wordA = WordA(2121, 7, 2);
    const std::vector<Bytes> records = {Prefs(prefs), Site(site)};

    struct Case {
        const char* title;
        Bytes file;
    };
    // Each case must fail without touching the settings or the list. PRHD must be the first chunk,
    // and the cut file ends 2 bytes into PRHD's ID, after the 12-byte FORM header and type.
    std::vector<Case> cases = {
        {"empty file", {}},
        {"not IFF", TextBytes("<?xml version=\"1.0\"?><pobjects/>")},
        {"a FORM of another type", Form("ILBM", {Header(), Prefs(prefs)})},
        {"no header", Form("PREF", records)},
        {"header version 1", Form("PREF", {Header(1), Prefs(prefs), Site(site)})},
        {"empty header", Form("PREF", {Chunk("PRHD", {}), Prefs(prefs)})},
        {"header after the records", Form("PREF", {Prefs(prefs), Header(), Site(site)})},
        {"header cut short", Prefix(PrefFile(records), 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_FALSE(Import(c.file));
        EXPECT_EQ(RowNames(), (std::vector<std::string>{"Previous"}));
        EXPECT_EQ(settings.ViewCommand, "old view");
        EXPECT_EQ(settings.AnonymousPW, "me@old");
        EXPECT_EQ(settings.BufferSize, 4444U);
        // The refused FWPR carried Cookie 7, so an unchanged 0 shows it was not applied.
        EXPECT_EQ(settings.Cookie, 0);
    }
    // A path that does not exist and a directory both fail the same way.
    EXPECT_FALSE(ImportOldSettings(dir_ + "/missing"));
    EXPECT_FALSE(ImportOldSettings(dir_));  // a drawer
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Previous"}));

    // The same records behind a proper header are taken.
    EXPECT_TRUE(Import(PrefFile(records)));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"New"}));
    EXPECT_EQ(settings.ViewCommand, "new view");
}

TEST_F(OldSettingsImport, TwentyThousandBareSitesImportSaveAndLoadAgain) {
    // Records with no texts at all: 36 bytes each, about 720 KB in all,
    // yet more than 16 MiB once written as a settings file.
    SetSiteCredentials(std::make_unique<RunOnlyCredentialStore>());
    std::vector<Bytes> chunks;
    // Each chunk is an 8-byte header plus 28 fixed bytes, no texts, port 21 and a plain site kind.
    // 20000 × 36 = 720000, plus the FORM header and PRHD, stays under 740000.
    for (int i = 0; i < 20000; ++i) chunks.push_back(Site({{}, 0, SiteWord(21, 0)}));
    const Bytes file = PrefFile(chunks);
    EXPECT_LT(file.size(), 740u * 1000);
    std::string why;
    ASSERT_TRUE(ImportOldSettings(Write(file), &why)) << why;
    ASSERT_EQ(siteList.rows.size(), 20000u);

    const std::string saved = dir_ + "/Vorlix.xml";
    ASSERT_TRUE(SaveSettings(saved, &why)) << why;
    FreeSiteList(siteList);
    ASSERT_TRUE(LoadSettings(saved, &why)) << why;
    EXPECT_EQ(siteList.rows.size(), 20000u);
    // The last row still has port 21 after the save and reload.
    EXPECT_EQ(siteList.rows.back().node->Port, 21);
}

TEST_F(OldSettingsImport, AFifoIsRefusedWithoutWaiting) {
    const std::string fifo = dir_ + "/old.prefs";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto done = std::async(std::launch::async, [&] {
        std::string why;
        const bool imported = ImportOldSettings(fifo, &why);
        return std::make_pair(imported, why);
    });
    // Opening a FIFO for reading waits for a writer, so the import runs on its own thread and is
    // given five seconds. If it has not finished by then, opening the write end without blocking
    // lets the reader's open return. The future from std::async waits for its thread, so that
    // thread has to be able to finish.
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the import blocked on a FIFO";
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // lets the open return
        done.wait();
        if (fd >= 0) close(fd);
        return;
    }
    const auto [imported, why] = done.get();
    EXPECT_FALSE(imported);
    // The import must refuse the FIFO with a reason and leave the list as it was.
    EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Previous"}));
}

}  // namespace
}  // namespace vorlix::test
