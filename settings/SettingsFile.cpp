#include "settings/SettingsFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <concepts>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/LogLine.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/RegularFile.h"
#include "platform/UniqueFd.h"
#include "settings/Credentials.h"
#include "settings/PrefsTree.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"
#include "settings/TrustedCertificates.h"

namespace vorlix {

namespace {

constexpr const char* kSiteListKey = "SiteList";
constexpr const char* kPasswordKey = "Password";
// The keys of one TrustedCertificates entry.
constexpr const char* kTrustHostKey = "Host";
constexpr const char* kTrustPortKey = "Port";
constexpr const char* kTrustFingerprintKey = "Fingerprint";

// Files that exist but could not be loaded: a save must not replace them
// with the defaults the program fell back to.
std::set<std::string>& RefusedFiles() {
    static std::set<std::string> paths;
    return paths;
}

// Paths whose symbolic link a save replaces instead of following.
std::set<std::string>& UnfollowedPaths() {
    static std::set<std::string> paths;
    return paths;
}

// The preferences as last read from or written to a file (or the fresh
// defaults): a save of the site list alone writes them, so that it never
// saves a preference the user has not chosen to save.
std::optional<Settings>& FiledSettings() {
    static std::optional<Settings> filed;
    return filed;
}

// Temporary files of a save that did not finish (a crash, a full disk)
// are removed once they are this old: no save runs that long.
constexpr time_t kStaleTemporaryAge = 60 * 60;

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
    v.Number("LogPaneHeight", s.LogPaneHeight);
    v.Text("FontName", s.FontName);
    v.FontSize("FontSize", s.FontSize);
    v.Text("ListFontName", s.ListFontName);
    v.FontSize("ListFontSize", s.ListFontSize);
    v.Text("PubScreen", s.PubScreen);
    v.Number("PassiveMode", s.PassiveMode);
    v.Number("MaxListingEntries", s.MaxListingEntries);
    v.Certificates("TrustedCertificates", s.TrustedCertificates);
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
    v.Number("DataMode", n.DataMode);
    v.Number("Encryption", n.Encryption);
    v.Text("TrustedCertificate", n.TrustedCertificate);
}

// Integers are stored as 32 bits; a field keeps the low bits that fit it.
template <std::integral T>
T LowBits(int32_t value) {
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<uint32_t>(value)));
}

// The entries of a TrustedCertificates array. An entry without a host, a
// port or a fingerprint is of no use to any connection and is left out; of
// two for the same host and port the later counts, as with repeated keys.
TrustedCertificateList ReadTrustedCertificates(const PrefsObject& array) {
    TrustedCertificateList collected;
    for (size_t i = 0; i < array.Count(); ++i) {
        const PrefsObject* entry = array.At(i);
        if (entry == nullptr || entry->GetType() != PrefsObject::Type::Dictionary) continue;
        const OptText host = entry->StringForKey(kTrustHostKey, std::nullopt);
        const OptText fingerprint = entry->StringForKey(kTrustFingerprintKey, std::nullopt);
        const int32_t port = entry->IntegerForKey(kTrustPortKey, 0);
        if (host && fingerprint) StoreTrustedCertificate(collected, *host, port, *fingerprint);
    }
    return collected;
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
    void Certificates(const char* key, std::vector<TrustedServerCertificate>& field) const {
        const PrefsObject* array = dict.ObjectForKey(key);
        if (array != nullptr && array->GetType() == PrefsObject::Type::Array) field = ReadTrustedCertificates(*array);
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
    // Only when there are any: most files never hold one.
    void Certificates(const char* key, const std::vector<TrustedServerCertificate>& field) const {
        if (field.empty()) return;
        std::unique_ptr<PrefsObject> array = PrefsObject::NewArray();
        for (const TrustedServerCertificate& trusted : field) {
            std::unique_ptr<PrefsObject> entry = PrefsObject::NewDictionary();
            entry->SetObjectForKey(kTrustHostKey, PrefsObject::NewString(trusted.host));
            entry->SetObjectForKey(kTrustPortKey, PrefsObject::NewInteger(trusted.port));
            entry->SetObjectForKey(kTrustFingerprintKey, PrefsObject::NewString(trusted.fingerprint));
            array->Add(std::move(entry));
        }
        dict.SetObjectForKey(key, std::move(array));
    }
};

// A site as read from a dictionary whose keys are all missing.
std::unique_ptr<SiteNode> SiteWithMissingKeys() {
    std::unique_ptr<SiteNode> node = NewSiteNode();
    node->SiteName = GetString(MSG_SITE_NAME_NONE);
    node->Anonymous = true;
    node->LocalDir = "RAM:";
    return node;
}

// A "Password" key of an earlier version's file gives the site's password;
// every other password is looked up when the site is connected.
void ReadOldPasswordKey(SiteNode& node, const PrefsObject& dict) {
    if (node.BarLabel) return;
    node.Password = dict.StringForKey(kPasswordKey, std::nullopt);
    node.passwordKnown = node.Password.has_value();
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
        // An unknown data mode follows the PassiveMode setting.
        if (node->DataMode > DATA_MODE_PASSIVE) node->DataMode = DATA_MODE_DEFAULT;
        // An unknown encryption gets the default: TLS when the server offers it.
        if (node->Encryption > kEncryptionMax) node->Encryption = ENCRYPTION_WHEN_OFFERED;
        ReadOldPasswordKey(*node, *dict);
        nodes.push_back(std::move(node));
    }
    return nodes;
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

// Removes what earlier saves of `name` left behind in `dir`: files named
// ".<name>.XXXXXX" that are the user's own and older than an hour.
void RemoveStaleTemporaries(const std::string& dir, const std::string& name) {
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) return;
    const std::string prefix = "." + name + ".";
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(listing)) {
        const std::string_view entryName = entry->d_name;
        if (!entryName.starts_with(prefix) || entryName.size() != prefix.size() + 6) continue;
        struct stat st {};
        if (fstatat(dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || now - st.st_mtime < kStaleTemporaryAge) continue;
        unlinkat(dirfd(listing), entry->d_name, 0);
    }
    closedir(listing);
}

// Writes `contents` into a new private file beside `path`, flushes it to
// disk and renames it over `path`: a crash or a full disk leaves either the
// old file or the new one, never a part of one. A symbolic link at `path`
// is followed, so the file it names is the one replaced, unless the path
// was registered with SaveWithoutFollowingLinks.
bool ReplaceFile(const std::string& path, std::string_view contents, std::string& why) {
    std::string target = path;
    struct stat st {};
    if (!UnfollowedPaths().contains(path) && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) != nullptr) target = resolved;
    }
    const size_t slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty() || !MakeDirectories(dir)) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    RemoveStaleTemporaries(dir, name);

    std::string temporary = dir + "/." + name + ".XXXXXX";
    UniqueFd fd(mkostemp(temporary.data(), O_CLOEXEC));  // O_EXCL, mode 0600
    if (!fd.Valid()) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    bool written = WriteAll(fd.Get(), contents) && fsync(fd.Get()) == 0;
    int error = errno;
    if (fd.Close() != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        why = path + ": " + std::strerror(error);
        return false;
    }
    // The rename itself must reach the disk before the save counts as done.
    const UniqueFd dirFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Valid()) fsync(dirFd.Get());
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
        if (!store.Store(key, *row.node->Password) || !store.Persistent()) NotePasswordsNotKept();
        // The store now holds what the node holds.
        row.node->passwordKnown = true;
        filed.insert(key);
    }
    return filed;
}

// A site whose password was removed must not get it back from the store
// when it is next connected. Only sites whose password was known can have
// had it removed; keys another site still files are left alone.
void ClearRemovedPasswords(const std::set<CredentialKey>& filed) {
    for (const SiteRow& row : siteList.rows) {
        if (!row.node || !row.node->passwordKnown || row.node->Password || row.node->BarLabel) continue;
        const CredentialKey key = CredentialKeyOf(*row.node);
        if (!filed.contains(key)) SiteCredentials().Clear(key);
    }
}

}  // namespace

void NoteAmigaViewCommandReplaced(const OptText& oldCommand) {
    if (!oldCommand) return;
    LogLine(FormatText(GetString(MSG_VIEW_COMMAND_REPLACED), oldCommand->c_str(),
                       settings.ViewCommand.value_or("").c_str()));
}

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
    NoteAmigaViewCommandReplaced(ReplaceAmigaViewCommand(settings));
    FiledSettings() = settings;
    return true;
}

bool LoadSettings(const std::string& path, std::string* why) {
    std::string contents;
    const ReadFileResult read = ReadRegularFile(path, kSettingsFileLimit, contents);
    if (read.ok() && LoadSettingsFromMemory(contents)) {
        RefusedFiles().erase(path);
        return true;
    }
    const bool missing = read.error == ReadFileError::CannotOpen && read.sysError == ENOENT;
    if (!missing) RefusedFiles().insert(path);
    if (why != nullptr) {
        *why = read.ok() ? FormatText(GetString(MSG_SETTINGS_FILE_UNREADABLE), path.c_str())
                         : DescribeReadFileError(path, read);
    }
    return false;
}

std::string SettingsDocument() { return SettingsDocumentWith(settings); }

std::string SettingsDocumentWith(const Settings& record) {
    std::unique_ptr<PrefsObject> root = PrefsObject::NewDictionary();
    KeyWriter rootWriter{*root};
    VisitRootKeys(rootWriter, record);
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

namespace {

// Writes `record` and the site list to `path`, the passwords to the store.
bool SaveRecord(const std::string& path, const Settings& record, std::string* why) {
    std::string reason;
    if (RefusedFiles().contains(path)) {
        reason = FormatText(GetString(MSG_SETTINGS_SAVE_REFUSED), path.c_str());
    } else if (std::string document = SettingsDocumentWith(record); document.size() > kSettingsFileLimit) {
        reason = FormatText(GetString(MSG_SETTINGS_TOO_LARGE), static_cast<int>(kSettingsFileLimit >> 20),
                            path.c_str());
    } else {
        const std::set<CredentialKey> filed = StoreSitePasswords();
        if (ReplaceFile(path, document, reason)) {
            ClearRemovedPasswords(filed);
            return true;
        }
    }
    if (why != nullptr) *why = reason;
    return false;
}

}  // namespace

bool SaveSettings(const std::string& path, std::string* why) {
    if (!SaveRecord(path, settings, why)) return false;
    FiledSettings() = settings;
    return true;
}

bool SaveSiteList(const std::string& path, std::string* why) {
    // The certificates trusted for addresses go with the site list: like a
    // site, they are what the user asked to keep, not a preference.
    Settings record = FiledSettings() ? *FiledSettings() : settings;
    record.TrustedCertificates = settings.TrustedCertificates;
    if (!SaveRecord(path, record, why)) return false;
    if (FiledSettings()) FiledSettings()->TrustedCertificates = settings.TrustedCertificates;
    return true;
}

void RememberSettingsAsFiled() { FiledSettings() = settings; }

bool SitePasswordsForThisRunOnly() {
    const bool anyPassword = std::ranges::any_of(siteList.rows, [](const SiteRow& row) {
        return row.node && !row.node->BarLabel && row.node->Password;
    });
    // Only then is the store asked: looking for a keyring may take a moment.
    return anyPassword && !SiteCredentials().Persistent();
}

void SaveWithoutFollowingLinks(const std::string& path) { UnfollowedPaths().insert(path); }

PasswordLookupStatus LookupSitePassword(SiteNode& node, std::string* why) {
    if (node.passwordKnown || node.BarLabel) return PasswordLookupStatus::Known;
    CredentialLookup found = SiteCredentials().Lookup(CredentialKeyOf(node));
    switch (found.status) {
        case LookupStatus::Found:
            node.Password = std::move(found.password);
            node.passwordKnown = true;
            return PasswordLookupStatus::Found;
        case LookupStatus::NotFound:
            node.passwordKnown = true;
            return PasswordLookupStatus::NotFound;
        case LookupStatus::Failed:
            break;
    }
    if (why != nullptr) *why = found.problem;
    return PasswordLookupStatus::Failed;
}

}  // namespace vorlix
