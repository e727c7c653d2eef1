#include "ftp/OpenSession.h"

#include <algorithm>
#include <cctype>

#include "ftp/EngineHooks.h"
#include "ftp/ControlConnection.h"
#include "ftp/HostPort.h"
#include "ftp/Hookup.h"
#include "ftp/Login.h"
#include "ftp/RemoteDir.h"
#include "ftp/RemoteSession.h"
#include "ftp/SecureConnection.h"
#include "platform/CatalogTexts.h"
#include "platform/LogLine.h"
#include "platform/Secrets.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SiteNode.h"

namespace vorlix {

namespace {

ConnectResult ConnectToProxy(ControlConnection& c) {
    if (!settings.ProxyServer || settings.ProxyServer->empty()) {
        LogLine(GetString(MSG_UNKNOWN_HOST));
        c.replyCode = -1;
        return ConnectResult::Failed;
    }
    return Hookup(c, *settings.ProxyServer, static_cast<uint16_t>(settings.ProxyPort & 0xffff));
}

bool IsAnonymousName(std::string_view name) {
    constexpr std::string_view kAnonymous = "anonymous";
    return name.size() == kAnonymous.size() &&
           std::equal(name.begin(), name.end(), kAnonymous.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A site that names the user "anonymous" and has no password of its own
// (neither in the site nor in the keyring) logs in with the anonymous
// password rather than asking for one.
bool AnonymousByName(SiteNode& site) {
    if (!HasText(site.LoginName) || !IsAnonymousName(*site.LoginName)) return false;
    if (!site.Password) {
        std::string why;
        if (LookupSitePassword(site, &why) == PasswordLookupStatus::Failed) LogLine(why);
    }
    return !site.Password;
}

}  // namespace

ConnectResult OpenSession(ControlConnection& c, std::string_view host, std::string_view user,
                          const std::optional<std::string>& password,
                          const std::optional<std::string>& account, int port, bool proxy, SiteNode* keyringSite) {
    c.timedOut = 0;
    c.epsvRefused = false;  // a new server may well know EPSV
    // What this connect finds of TLS; the certificate names the host
    // connected to (the proxy, when there is one), as the user typed it.
    c.tls.control = c.tls.data = c.tls.trustStored = false;
    c.tls.peer = {};
    c.tls.host = proxy ? settings.ProxyServer.value_or(std::string()) : std::string(host);
    const ConnectResult hooked = proxy ? ConnectToProxy(c) : Hookup(c, host, static_cast<uint16_t>(port));
    if (hooked != ConnectResult::Ok) return hooked;
    // Before USER: nothing of the login goes out unless the setting allows
    // it in plain or the certificate is trusted.
    if (const ConnectResult secured = NegotiateControlTls(c); secured != ConnectResult::Ok) return secured;

    std::string loginUser(user);
    if (proxy) loginUser.append(1, '@').append(host);
    if (Login(c, loginUser, password, account, keyringSite) == 0) return ConnectResult::Failed;
    if (!ProtectDataConnections(c)) return ConnectResult::Failed;

    c.connected = true;
    c.remote.cdupMethod = CDUP_UNKNOWN;
    const size_t at = user.find('@');
    c.remote.siteName = std::string(at == std::string_view::npos ? host : user.substr(at + 1)).substr(0, kSiteNameMax);
    ShowSession();
    if (ChangeRemoteDir(c, ".") != ChangeDirResult::Done) static_cast<void>(ChangeRemoteDir(c, "."));
    c.remote.osType = 0;
    return ConnectResult::Ok;
}

bool SiteUsesPassive(const SiteNode& site) {
    switch (site.DataMode) {
        case DATA_MODE_ACTIVE:
            return false;
        case DATA_MODE_PASSIVE:
            return true;
        default:
            return settings.PassiveMode;
    }
}

ConnectResult ConnectSite(ControlConnection& c, SiteNode& site) {
    c.remote.currentPort = site.Port;
    if (!HasText(site.SiteAddress)) return ConnectResult::Failed;

    const bool anonymous = !HasText(site.LoginName) || site.Anonymous;
    const bool anonymousByName = !anonymous && AnonymousByName(site);
    const std::string user = anonymous ? std::string("anonymous") : *site.LoginName;
    OptText password = anonymous || anonymousByName
                                 ? (settings.AnonymousPW ? settings.AnonymousPW : anonymousDefault)
                                 : site.Password;

    const WipeOnExit wipePassword(password);  // the site keeps its own copy
    if (c.connected) EndSession(c);
    int port = site.Port;
    const std::optional<std::string> host = ParseHostPort(*site.SiteAddress, port);
    if (!host) return ConnectResult::Failed;
    c.passive = SiteUsesPassive(site);
    c.tls.encryption = site.Encryption <= kEncryptionMax ? site.Encryption : uint8_t{ENCRYPTION_WHEN_OFFERED};
    c.tls.trustedFingerprint = site.TrustedCertificate.value_or(std::string());
    const ConnectResult result =
        OpenSession(c, *host, user, password, std::nullopt, port, site.Proxy, anonymous || anonymousByName ? nullptr : &site);
    // "Trust always" holds even when the login then failed.
    if (c.tls.trustStored) site.TrustedCertificate = c.tls.trustedFingerprint;
    return result;
}

}  // namespace vorlix
