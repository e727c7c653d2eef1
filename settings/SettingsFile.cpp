#include "settings/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <concepts>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/LogLine.h"
#include "platform/CatalogTexts.h"
#include "settings/Credentials.h"
#include "settings/PrefsTree.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"

namespace vorlix {

namespace {

// Larger files are not settings files; reading them would only cost memory.
constexpr off_t kMaxSettingsFileSize = 16 * 1024 * 1024;
constexpr const char* kSiteListKey = "SiteList";
constexpr const char* kPasswordKey = "Password";

// Sites whose password lookup failed in this run (for example a locked
// keyring): their unset password says nothing, so a save must not clear
// what the store may still hold for them.
std::set<CredentialKey>& PasswordsNotFetched() {
    static std::set<CredentialKey> keys;
    return keys;
}

// The root keys in the order they are written; the loader and the saver
// both walk this one list.
template <class Visitor, class Record>
void VisitRootKeys(Visitor& v, Record& s) {
    v.Text("LocalDir", s.LocalDir);
    v.Text("AnonymousPW", s.AnonymousPW);
    v.Text("LoginName", s.LoginName);
    v.Text("DefaultSite", s.DefaultSite);
    v.Text("ProxyServer", s.ProxyServer);
    v.Text("ViewCommand", s.ViewCommand);
    v.Text("HideADTPattern", s.HideADTPattern);
    v.Text("LogFile", s.LogFile);
    v.Number("Showdotfiles", s.Showdotfiles);
    v.Number("ProxyPort", s.ProxyPort);
    v.Number("DefaultProxy", s.DefaultProxy);
    v.Number("IgnoreCase", s.IgnoreCase);
    v.Number("Cookie", s.Cookie);
    v.Number("CacheSize", s.CacheSize);
    v.Number("ShowAllADTFiles", s.ShowAllADTFiles);
    v.Number("PreserveAminetDir", s.PreserveAminetDir);
    v.Number("DeleteFiles", s.DeleteFiles);
    v.Number("DisplayBeep", s.DisplayBeep);
    v.Number("ShowMOTD", s.ShowMOTD);
    v.Number("GetReadme", s.GetReadme);
    v.Number("ToolBar", s.ToolBar);
    v.Number("ToolBarText", s.ToolBarText);
    v.Number("UseDefaultFonts", s.UseDefaultFonts);
    v.Number("OpenOnDefaultScreen", s.OpenOnDefaultScreen);
    v.Number("Log", s.Log);
    v.Number("LogLines", s.LogLines);
    v.Number("SavePrefsSilently", s.SavePrefsSilently);
    v.Number("BufferSize", s.BufferSize);
    v.Number("SortMode", s.SortMode);
    v.Number("LastAminetDate", s.LastAminetDate);
    v.Number("LastAMOTD", s.LastAMOTD);
    v.Number("LeftEdge", s.LeftEdge);
    v.Number("TopEdge", s.TopEdge);
    v.Number("Width", s.Width);
    v.Number("Height", s.Height);
    v.Number("SLLeftEdge", s.SLLeftEdge);
    v.Number("SLTopEdge", s.SLTopEdge);
    v.Number("SLWidth", s.SLWidth);
    v.Number("SLHeight", s.SLHeight);
    v.Text("FontName", s.FontName);
    v.FontSize("FontSize", s.FontSize);
    v.Text("ListFontName", s.ListFontName);
    v.FontSize("ListFontSize", s.ListFontSize);
    v.Text("PubScreen", s.PubScreen);
}

// The keys of one site dictionary in the order they are written. The
// password is not among them.
template <class Visitor, class Node>
void VisitSiteKeys(Visitor& v, Node& n) {
    v.Text("SiteName", n.SiteName);
    v.Number("Flags", n.Flags);
    v.Number("VMSDIR", n.VMSDIR);
    v.Number("Port", n.Port);
    v.Number("Proxy", n.Proxy);
    v.Number("HotList", n.HotList);
    v.Number("Anonymous", n.Anonymous);
    v.Number("MenuType", n.MenuType);
    v.Number("ShowChildren", n.ShowChildren);
    v.Number("BarLabel", n.BarLabel);
    v.Number("ADT", n.ADT);
    v.Number("SaveRemDir", n.SaveRemDir);
    v.Text("RemoteDir", n.RemoteDir);
    v.Text("LocalDir", n.LocalDir);
    v.Text("DirString", n.DirString);
    v.Text("LoginName", n.LoginName);
    v.Text("SiteAddress", n.SiteAddress);
}

// Integers are stored as 32 bits; a field keeps the low bits that fit it.
template <std::integral T>
T LowBits(int32_t value) {
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<uint32_t>(value)));
}

// Reads each key into its field; the field's present value is the default
// for a missing key.
struct KeyReader {
    const PrefsObject& dict;
    void Text(const char* key, OptText& field) const { field = dict.StringForKey(key, field); }
    void Number(const char* key, bool& field) const { field = dict.IntegerForKey(key, field ? 1 : 0) != 0; }
    template <std::integral T>
    void Number(const char* key, T& field) const {
        field = LowBits<T>(dict.IntegerForKey(key, static_cast<int32_t>(field)));
    }
    // The font sizes hold 0..255.
    void FontSize(const char* key, uint16_t& field) const {
        field = static_cast<uint16_t>(LowBits<uint8_t>(dict.IntegerForKey(key, field)));
    }
};

// Writes text fields only when set, numbers and flags always.
struct KeyWriter {
    PrefsObject& dict;
    void Text(const char* key, const OptText& field) const {
        if (field) dict.SetObjectForKey(key, PrefsObject::NewString(*field));
    }
    void Number(const char* key, bool field) const { dict.SetObjectForKey(key, PrefsObject::NewInteger(field ? 1 : 0)); }
    template <std::integral T>
    void Number(const char* key, T field) const {
        dict.SetObjectForKey(key, PrefsObject::NewInteger(static_cast<int32_t>(field)));
    }
    void FontSize(const char* key, uint16_t field) const { Number(key, field); }
};

// A site as read from a dictionary whose keys are all missing.
std::unique_ptr<SiteNode> SiteWithMissingKeys() {
    std::unique_ptr<SiteNode> node = NewSiteNode();
    node->SiteName = GetString(MSG_SITE_NAME_NONE);
    node->Anonymous = true;
    node->LocalDir = "RAM:";
    return node;
}

// A site's password: from a "Password" key of an earlier version's file,
// else from the credential store. Bars have none.
void FetchPassword(SiteNode& node, const PrefsObject& dict) {
    if (node.BarLabel) return;
    node.Password = dict.StringForKey(kPasswordKey, std::nullopt);
    if (node.Password) return;
    const CredentialKey key = CredentialKeyOf(node);
    CredentialLookup found = SiteCredentials().Lookup(key);
    if (found.status == LookupStatus::Found) {
        node.Password = std::move(found.password);
        PasswordsNotFetched().erase(key);
    } else if (found.status == LookupStatus::Failed) {
        PasswordsNotFetched().insert(key);
    }
}

std::vector<std::unique_ptr<SiteNode>> ReadSiteList(const PrefsObject& root) {
    std::vector<std::unique_ptr<SiteNode>> nodes;
    const PrefsObject* array = root.ObjectForKey(kSiteListKey);
    if (array == nullptr || array->GetType() != PrefsObject::Type::Array) return nodes;
    for (size_t i = 0; i < array->Count(); ++i) {
        const PrefsObject* dict = array->At(i);
        if (dict == nullptr || dict->GetType() != PrefsObject::Type::Dictionary) continue;
        std::unique_ptr<SiteNode> node = SiteWithMissingKeys();
        KeyReader reader{*dict};
        VisitSiteKeys(reader, *node);
        FetchPassword(*node, *dict);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    // Non-blocking open: a FIFO picked by mistake must not hang the program.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxSettingsFileSize) {
        close(fd);
        return std::nullopt;
    }
    std::string contents;
    char buffer[8192];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<size_t>(got));
        if (contents.size() > static_cast<size_t>(kMaxSettingsFileSize)) {
            close(fd);
            return std::nullopt;
        }
    }
    close(fd);
    return contents;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

// Creates `dir` and any missing parents, private to the user.
bool MakeDirectories(const std::string& dir) {
    struct stat st {};
    if (dir.empty() || stat(dir.c_str(), &st) == 0) return true;
    const size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash))) return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// Writes `contents` into a new private file beside `path`, flushes it to
// disk and renames it over `path`: a crash or a full disk leaves either the
// old file or the new one, never a part of one. A symbolic link at `path`
// is followed, so the file it names is the one replaced.
bool ReplaceFile(const std::string& path, std::string_view contents) {
    std::string target = path;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) != nullptr) target = resolved;
    }
    const size_t slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty() || !MakeDirectories(dir)) return false;

    std::string temporary = dir + "/." + name + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);  // O_EXCL, mode 0600
    if (fd < 0) return false;
    bool written = WriteAll(fd, contents) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself must reach the disk before the save counts as done.
    const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

// Says once a run that passwords cannot be kept beyond it.
void NotePasswordsNotKept() {
    static bool said = false;
    if (said) return;
    said = true;
    LogLine(GetString(MSG_PASSWORDS_NOT_KEPT));
}

// Files the password of every site that has one. Returns the keys filed.
std::set<CredentialKey> StoreSitePasswords() {
    std::set<CredentialKey> filed;
    CredentialStore& store = SiteCredentials();
    for (const SiteRow& row : siteList.rows) {
        if (!row.node || !row.node->Password) continue;
        const CredentialKey key = CredentialKeyOf(*row.node);
        if (store.Store(key, *row.node->Password) && store.Persistent()) {
            PasswordsNotFetched().erase(key);
        } else {
            NotePasswordsNotKept();
        }
        filed.insert(key);
    }
    return filed;
}

// A site whose password was removed must not get it back from the store at
// the next load. Keys another site still files, and keys whose lookup
// failed, are left alone.
void ClearRemovedPasswords(const std::set<CredentialKey>& filed) {
    CredentialStore& store = SiteCredentials();
    for (const SiteRow& row : siteList.rows) {
        if (!row.node || row.node->Password || row.node->BarLabel) continue;
        const CredentialKey key = CredentialKeyOf(*row.node);
        if (filed.contains(key) || PasswordsNotFetched().contains(key)) continue;
        store.Clear(key);
    }
}

}  // namespace

bool LoadSettingsFromMemory(std::string_view document) {
    std::unique_ptr<PrefsObject> root = ParsePrefsXml(document);
    if (!root) return false;

    // Everything is read into a new record and new nodes first, so that the
    // live settings change only once the document has been read.
    Settings record = MissingKeySettings();
    KeyReader reader{*root};
    VisitRootKeys(reader, record);
    std::vector<std::unique_ptr<SiteNode>> nodes = ReadSiteList(*root);

    FreeSiteList(siteList);
    ReleaseSettingsStrings(settings);
    settings = std::move(record);
    for (auto& node : nodes) AddSiteNode(siteList, std::move(node));
    UpdateGroupVisibility(siteList);
    NormaliseSettings(settings);
    return true;
}

bool LoadSettings(const std::string& path) {
    const std::optional<std::string> contents = ReadWholeFile(path);
    return contents && LoadSettingsFromMemory(*contents);
}

std::string SettingsDocument() {
    std::unique_ptr<PrefsObject> root = PrefsObject::NewDictionary();
    KeyWriter rootWriter{*root};
    VisitRootKeys(rootWriter, settings);
    std::unique_ptr<PrefsObject> sites = PrefsObject::NewArray();
    for (SiteRow& row : siteList.rows) {
        if (!row.node) continue;
        row.node->ShowChildren = row.showingChildren;
        std::unique_ptr<PrefsObject> site = PrefsObject::NewDictionary();
        KeyWriter siteWriter{*site};
        VisitSiteKeys(siteWriter, std::as_const(*row.node));
        sites->Add(std::move(site));
    }
    root->SetObjectForKey(kSiteListKey, std::move(sites));
    return PrefsToXml(*root);
}

bool SaveSettings(const std::string& path) {
    const std::string document = SettingsDocument();
    const std::set<CredentialKey> filed = StoreSitePasswords();
    if (!ReplaceFile(path, document)) return false;
    ClearRemovedPasswords(filed);
    return true;
}

}  // namespace vorlix
