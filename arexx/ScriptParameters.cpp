/*
 * Holds the parameters scripts set for the next connection and turns them into a site to connect
 * to. The Set functions store each value cut to its limit, partly in the session's own fields and
 * partly in scriptLogin. TakeScriptParametersFrom fills all of them from a site-list entry.
 * ScriptConnectSite later builds the SiteNode for a connect from whatever they hold at that
 * moment. The SETATTR parsers read the decimal number or word an argument begins with.
 */
#include "arexx/ScriptParameters.h"

#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "ftp/RemoteSession.h"
#include "platform/AsciiText.h"
#include "platform/Secrets.h"

namespace vorlix {

ScriptLogin scriptLogin;
SiteNode pendingSite;

namespace {

constexpr int kBeyondAnyPort = 65536;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithWord(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && EqualsIgnoringAsciiCase(text.substr(0, word.size()), word);
}

// An empty string gives an unset field, so a site built by ScriptConnectSite has no RemoteDir,
// LocalDir, login or password rather than an empty one.
OptText TextOrNone(const std::string& text) { return text.empty() ? OptText() : OptText(text); }

}  // namespace

// substr clamps the count, so a text shorter than max is copied whole and max 0 gives an empty
// string.
std::string CutTo(std::string_view text, size_t max) { return std::string(text.substr(0, max)); }

void SetScriptHost(std::string_view host) { SessionRemote().siteName = CutTo(host, kSiteNameMax); }
void SetScriptSiteListName(std::string_view name) { sessionState.lastSiteListName = CutTo(name, kLastSiteListNameMax); }
void SetScriptRemoteDir(std::string_view dir) { SessionRemote().remoteDir = CutTo(dir, kRemoteDirMax); }
void SetScriptLocalDir(std::string_view dir) { sessionState.localDir = CutTo(dir, kLocalDirMax); }
void SetScriptUserName(std::string_view name) { scriptLogin.userName = CutTo(name, kScriptUserNameMax); }
void SetScriptPassword(std::string_view password) {
    // The old value is overwritten where it lies, not left in a freed buffer.
    WipeSecret(scriptLogin.password);
    scriptLogin.password = CutTo(password, kScriptPasswordMax);
}

// Digits are read up to the first non-digit, so "21abc" gives 21. The running value is checked
// after each digit, so int cannot overflow: "99999" reaches 99999 at its fifth digit and returns
// 65536.
std::optional<int> ScriptPortValue(std::string_view text) {
    if (text.empty() || !IsDigit(text[0])) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) break;
        value = value * 10 + (c - '0');
        if (value >= kBeyondAnyPort) return kBeyondAnyPort;
    }
    return value;
}

std::optional<uint8_t> ScriptEncryptionValue(std::string_view text) {
    const std::optional<int> value = ScriptPortValue(text);
    // Because the port parser is shared, a value above kEncryptionMax is refused whole rather than
    // cut, and so is the clamped 65536.
    if (!value || *value > kEncryptionMax) return std::nullopt;
    return static_cast<uint8_t>(*value);
}

std::optional<bool> ScriptQuietValue(std::string_view text) {
    // Only the start is compared, so "TRUEST" also counts as true. An empty text matches neither
    // word.
    if (StartsWithWord(text, "TRUE")) return true;
    if (StartsWithWord(text, "FALSE")) return false;
    return std::nullopt;
}

void TakeScriptParametersFrom(const SiteNode& site, bool keepLocalDir) {
    SetScriptSiteListName(site.SiteName.value_or(std::string()));
    SetScriptHost(site.SiteAddress.value_or(std::string()));
    SetScriptRemoteDir(site.RemoteDir.value_or(std::string()));
    // The local drawer is replaced when the site names one. Without one it is emptied, unless
    // keepLocalDir keeps the current drawer.
    if (HasText(site.LocalDir) || !keepLocalDir) SetScriptLocalDir(site.LocalDir.value_or(std::string()));
    // An anonymous site clears the user name, and ScriptConnectSite reads an empty name as an
    // anonymous login again.
    SetScriptUserName(site.Anonymous ? std::string() : site.LoginName.value_or(std::string()));
    SetScriptPassword(site.Password.value_or(std::string()));
    scriptLogin.useProxy = site.Proxy;
    scriptLogin.encryption = site.Encryption;
    scriptLogin.trustedCertificate = site.TrustedCertificate.value_or(std::string());
    // A site port of 0 lets ScriptConnectSite choose a default later.
    SessionRemote().currentPort = site.Port;
}

SiteNode ScriptConnectSite(int defaultPort) {
    SiteNode site;
    site.SiteName = SessionRemote().siteName;
    // The host set by SetScriptHost serves both as the site's name and as its address.
    site.SiteAddress = SessionRemote().siteName;
    site.RemoteDir = TextOrNone(SessionRemote().remoteDir);
    site.LocalDir = TextOrNone(sessionState.localDir);
    site.Encryption = scriptLogin.encryption;
    site.TrustedCertificate = TextOrNone(scriptLogin.trustedCertificate);
    // A port set by a script or a site wins. A port of 0 means none was set, and DefaultPortFor
    // then picks one from the encryption and defaultPort.
    site.Port = SessionRemote().currentPort != 0 ? SessionRemote().currentPort
                                                  : DefaultPortFor(site.Encryption, defaultPort);
    site.Proxy = scriptLogin.useProxy;
    site.LoginName = TextOrNone(scriptLogin.userName);
    site.Password = TextOrNone(scriptLogin.password);
    site.Anonymous = scriptLogin.userName.empty();
    // The script's password is the whole truth: the keyring is not asked
    // under the host name this site carries.
    site.passwordKnown = true;
    return site;
}

// Either CR or LF counts.
bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace vorlix
