#include "core/Session.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/AminetHooks.h"
#include "core/RemoteListing.h"
#include "core/ServicePort.h"
#include "core/SessionState.h"
#include "core/SessionWindowHooks.h"
#include "ftp/ControlConnection.h"
#include "ftp/EngineHooks.h"
#include "ftp/Hookup.h"
#include "ftp/HostPort.h"
#include "ftp/OpenSession.h"
#include "ftp/RemoteDir.h"
#include "listing/FileListView.h"
#include "listing/fetch/ReadDirectory.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/LogLine.h"
#include "platform/Secrets.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SiteList.h"
#include "settings/TrustedCertificates.h"

namespace vorlix {

namespace {

// The main window's directory field keeps this much of remoteDir; what it
// shows is what a site remembers.
constexpr size_t kShownRemoteDirMax = 255;

OptText TextOrNone(const std::string& text) { return text.empty() ? OptText() : OptText(text); }

// The site's start directory into the site it came from, when the user
// has moved elsewhere since.
void RememberRemoteDir() {
    if (!sessionState.saveDirOnDisconnect) return;
    sessionState.saveDirOnDisconnect = false;
    SiteNode* site = sessionState.currentSite.get();
    if (site == nullptr) return;
    // An entry renamed since the login is not written to either: the name
    // must still match as well.
    SiteNode* entry = FindSite(siteList, sessionState.siteListEntry);
    if (entry && entry->SiteName != site->SiteName) entry = nullptr;
    const OptText& stored = entry ? entry->RemoteDir : site->RemoteDir;
    const std::string shown = ftpConnection.remote.remoteDir.substr(0, kShownRemoteDirMax);
    if (stored.value_or(std::string()) == shown) return;
    site->RemoteDir = TextOrNone(shown);
    // Only a site-list entry is kept in the settings; a removed entry or a
    // temporary site keeps the directory for this session's copy alone.
    if (!entry) return;
    entry->RemoteDir = site->RemoteDir;
    settingsChanged = true;
}

// The listing of the current directory, or the site's Aminet index.
std::unique_ptr<DirList> ReadSiteListing(const SiteNode& site) {
    const AminetHooks& aminet = InstalledAminetHooks();
    if (site.ADT && aminet.readIndex) return aminet.readIndex(ftpConnection);
    return ReadDirectory(ftpConnection, ListingOrder(), settings.MaxListingEntries);
}

// Reads and shows the start directory's listing; false when none came back.
bool ListStartDirectory(const SiteNode& site) {
    SessionConnectStatus(GetString(MSG_READING_DRAWER));
    std::unique_ptr<DirList> list = ReadSiteListing(site);
    if (!list) return false;
    DetachDirList();
    sessionState.aminetMode = site.ADT && InstalledAminetHooks().readIndex != nullptr;
    DirList* shown = list.get();
    dirCache.Store(std::move(list), ftpConnection.remote.remoteDir);
    fileList = shown;
    ShowDirList(true);
    return true;
}

void TakeLocalDir(const SiteNode& site) {
    const OptText& local = HasText(site.LocalDir) ? site.LocalDir : settings.LocalDir;
    if (HasText(local)) sessionState.localDir = local->substr(0, kLocalDirMax);
}

// Logged in: the start directory and its listing. False on failure.
bool EnterSite(const SiteNode& site, bool noScan) {
    ftpConnection.remote.siteName = site.SiteAddress.value_or(std::string()).substr(0, kSiteNameMax);
    ftpConnection.remote.osType = site.VMSDIR;
    ShowSession();
    if (HasText(site.RemoteDir)) {
        LogLine(GetString(MSG_CHANGING_DRAWER));
        // A start directory the server refuses leaves the session where the
        // login put it (the reply is in the log).
        static_cast<void>(ChangeRemoteDir(ftpConnection, *site.RemoteDir));
    }
    ClearDirCache(true);
    if (!noScan && !ListStartDirectory(site)) return false;
    TakeLocalDir(site);
    ShowSession();
    return true;
}

std::string ShownSiteName(const SiteNode& site) {
    return HasText(site.SiteName) ? *site.SiteName : site.SiteAddress.value_or(std::string());
}

// The host and port a connection by address keeps its trusted
// certificate under; none when the address does not parse.
std::optional<std::pair<std::string, int>> TrustKey(const SiteNode& site) {
    if (!HasText(site.SiteAddress)) return std::nullopt;
    int port = site.Port;
    std::optional<std::string> host = ParseHostPort(*site.SiteAddress, port);
    if (!host) return std::nullopt;
    return std::make_pair(std::move(*host), port);
}

// A connection by address trusts what the user trusted for its host and
// port before; a site-list entry brings its own.
void TakeTrustedCertificate(SiteNode& attempt, SiteId listEntry) {
    if (HasText(attempt.TrustedCertificate) || FindSite(siteList, listEntry) != nullptr) return;
    if (const auto key = TrustKey(attempt)) attempt.TrustedCertificate = FindTrustedCertificate(settings.TrustedCertificates, key->first, key->second);
}

// "Trust always" during the connect: the fingerprint goes into the site-list
// entry, or under the host and port for a connection by address, and into
// the settings file at once, as a change of the site list does: the user
// answered for good, not for this run.
void KeepTrustedCertificate(const SiteNode& attempt, SiteId listEntry) {
    if (!ftpConnection.tls.trustStored || !HasText(attempt.TrustedCertificate)) return;
    if (SiteNode* entry = FindSite(siteList, listEntry)) {
        entry->TrustedCertificate = attempt.TrustedCertificate;
    } else {
        const auto key = TrustKey(attempt);
        if (!key || !StoreTrustedCertificate(settings.TrustedCertificates, key->first, key->second, *attempt.TrustedCertificate))
            return;
    }
    std::string why;
    if (settingsPath.empty() || !SaveSiteList(settingsPath, &why)) {
        if (!why.empty()) LogLine(why);
        // Kept for the save at exit instead.
        settingsChanged = true;
    }
}

// Closes the connect window (after disabling "Abort") and shows the
// window for what the connect left.
void FinishConnect(bool succeeded) {
    if (!succeeded && ftpConnection.timedOut != 0) SessionConnectStatus(GetString(MSG_CONNECTION_TIMED_OUT));
    SessionDisableConnectAbort();
    SessionCloseConnectWindow();
    if (!ftpConnection.connected) LogLine(GetString(MSG_DISCONNECTED));
    RefreshSessionWindow();
}

// The entry the connect comes from: the one named, else `site` itself when
// it is a node of the site list (a copy of one is not).
SiteId SiteListEntryOf(const SiteNode& site, const SiteNode* listEntry) {
    if (listEntry != nullptr) return listEntry->id;
    return FindSite(siteList, site.id) == &site ? site.id : SiteId{};
}

// The login succeeded: from now on the session runs on `site`. A failed
// connect never gets here, so Reconnect and the remembered directory stay
// with the last session that logged in.
void TakeLoggedInSite(std::shared_ptr<SiteNode> site, SiteId listEntry) {
    if (sessionState.currentSite && sessionState.currentSite != site) WipeSecret(sessionState.currentSite->Password);
    sessionState.currentSite = std::move(site);
    sessionState.siteListEntry = listEntry;
    // Reconnect goes back to the entry this connect came from, or to the
    // address when it came from none.
    const SiteNode* entry = FindSite(siteList, listEntry);
    sessionState.lastSiteListName =
        entry ? entry->SiteName.value_or(std::string()).substr(0, kLastSiteListNameMax) : std::string();
    sessionState.saveDirOnDisconnect = sessionState.currentSite->SaveRemDir;
}

}  // namespace

ConnectAndListResult ConnectAndList(const SiteNode& site, bool noScan, const SiteNode* listEntry, bool tellUser) {
    // The running session ends first, so that it stores its own directory
    // rather than the new site's.
    if (ftpConnection.connected) Disconnect();
    // Until the login succeeds there is no session whose directory could be
    // remembered: a refused login must leave the site as it was.
    sessionState.saveDirOnDisconnect = false;
    auto attempt = std::make_shared<SiteNode>(site);
    const SiteId attemptEntry = SiteListEntryOf(site, listEntry);
    // `site` may be an entry of the site list: nothing of it is read once
    // the connect has begun to wait.
    const std::string shownName = ShownSiteName(site);

    if (SessionMainWindowOpen() && !SessionOpenConnectWindow(shownName))
        return ConnectAndListResult::NoWindow;
    LogLine(GetString(MSG_CONNECTING));
    SessionBusyPointer(true);
    SessionConnectStatus(GetString(MSG_CONNECTING));

    TakeTrustedCertificate(*attempt, attemptEntry);
    const ConnectResult connected = ConnectSite(ftpConnection, *attempt);
    KeepTrustedCertificate(*attempt, attemptEntry);
    if (connected == ConnectResult::Cancelled) {
        WipeSecret(attempt->Password);
        SessionCloseConnectWindow();
        SessionBusyPointer(false);
        return ConnectAndListResult::Failed;
    }
    if (connected == ConnectResult::Ok)
        TakeLoggedInSite(std::move(attempt), attemptEntry);
    else
        WipeSecret(attempt->Password);
    const bool succeeded = connected == ConnectResult::Ok && EnterSite(*sessionState.currentSite, noScan);
    FinishConnect(succeeded);
    if (const std::string why = ftpConnection.ConnectFailureReason();
        connected == ConnectResult::Failed && tellUser && !why.empty())
        SessionConnectFailed(shownName, why, attemptEntry);

    if (succeeded && sessionState.aminetMode && InstalledAminetHooks().showMotd) InstalledAminetHooks().showMotd();
    SessionBusyPointer(false);
    return succeeded ? ConnectAndListResult::Connected : ConnectAndListResult::Failed;
}

void Disconnect() {
    RememberRemoteDir();
    // Aminet mode ends with the session; a later connect without a listing
    // must not upload into "new/" or look for a message of the day.
    sessionState.aminetMode = false;
    ftpConnection.End();
    // The password is no longer needed: a reconnect takes it from the site
    // list or asks again.
    if (sessionState.currentSite) WipeSecret(sessionState.currentSite->Password);
    ClearDirCache(true);
    RefreshSessionWindow();
    ftpConnection.remote.currentPort = 0;
}

int Reconnect() {
    if (ftpConnection.remote.siteName.empty()) return 1;
    LogLine(GetString(MSG_CONNECTING));
    const OptText remoteDir = TextOrNone(ftpConnection.remote.remoteDir.substr(0, kShownRemoteDirMax));
    const OptText localDir = TextOrNone(sessionState.localDir);

    if (!sessionState.lastSiteListName.empty()) {
        const std::string name = sessionState.lastSiteListName;
        const auto row = std::find_if(siteList.rows.begin(), siteList.rows.end(), [&](const SiteRow& r) {
            return r.node && r.node->SiteName == name;
        });
        if (row == siteList.rows.end()) return 1;
        const SiteNode* entry = row->node.get();
        SiteNode copy = *entry;
        copy.RemoteDir = remoteDir;
        copy.LocalDir = localDir;
        static_cast<void>(ConnectAndList(copy, false, entry));
        return 1;
    }

    // A connect by address: the same address, and the user and port that
    // the address named.
    const std::shared_ptr<SiteNode> last = sessionState.currentSite;
    SiteNode temporary;
    temporary.SiteName = ftpConnection.remote.siteName;
    temporary.SiteAddress = ftpConnection.remote.siteName;
    temporary.Port = last ? last->Port : ftpServicePort;
    if (last) {
        temporary.LoginName = last->LoginName;
        temporary.Anonymous = last->Anonymous;
        // An "ftps://" address stays implicit TLS, and what was trusted stays so.
        temporary.Encryption = last->Encryption;
        temporary.TrustedCertificate = last->TrustedCertificate;
    }
    temporary.Proxy = settings.DefaultProxy;
    temporary.RemoteDir = remoteDir;
    temporary.LocalDir = localDir;
    static_cast<void>(ConnectAndList(temporary, false));
    return 1;
}

}  // namespace vorlix
