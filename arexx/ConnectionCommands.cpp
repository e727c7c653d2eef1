#include <string>

#include "arexx/ScriptHandlers.h"
#include "arexx/ScriptParameters.h"
#include "core/QuietMode.h"
#include "core/ServicePort.h"
#include "core/Session.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "ftp/EngineHooks.h"
#include "ftp/RemoteSession.h"
#include "platform/Secrets.h"
#include "settings/SettingsFile.h"
#include "settings/SiteList.h"

namespace vorlix {

void HandleConnectCommand(ScriptContext& context) {
    if (HasText(pendingSite.SiteName)) TakeScriptParametersFrom(pendingSite, false);
    if (SessionRemote().siteName.empty()) {
        context.SetRc(5);
        return;
    }
    SiteNode site = ScriptConnectSite(ftpServicePort);
    // The connect forgets the site-list name of a site it does not find in
    // the list; a reconnect should go back to the entry SITE chose.
    const std::string listName = sessionState.lastSiteListName;
    const ConnectAndListResult result = ConnectAndList(site, context.args.Switch("NOSCAN"), nullptr, false);
    WipeSecret(site.Password);  // the session holds its own copy
    sessionState.lastSiteListName = listName;
    context.SetRc(result == ConnectAndListResult::Connected ? 0 : 5);
}

void HandleDisconnectCommand(ScriptContext& context) {
    Disconnect();
    context.SetRc(0);
}

void HandleSiteCommand(ScriptContext& context) {
    SiteNode* site = FindSiteByName(siteList, context.args.Text("SITE").value_or(std::string()));
    if (site == nullptr) {
        context.SetRc(5);
        return;
    }
    // The script may log in with the stored password; the keyring knows it
    // under the entry's name, which the connect will not carry.
    if (HasText(site->LoginName) && !site->Anonymous) LookupSitePassword(*site);
    if (SessionConnected()) {
        pendingSite = *site;
    } else {
        pendingSite.SiteName.reset();
        TakeScriptParametersFrom(*site, true);
        ShowSession();
    }
    context.SetRc(0);
}

void HandleSetAttrCommand(ScriptContext& context) {
    const ReadArgsResult& args = context.args;
    if (const auto host = args.Text("HOST")) {
        SetScriptHost(*host);
        SetScriptSiteListName("");
        // The certificate SITE's entry trusts is that server's, not this one's.
        scriptLogin.trustedCertificate.clear();
    }
    if (const auto text = args.Text("PORT")) {
        if (const auto port = ScriptPortValue(*text)) SessionRemote().currentPort = *port;
    }
    if (args.Switch("USEPROXY")) scriptLogin.useProxy = true;
    if (const auto dir = args.Text("REMOTEDIR")) SetScriptRemoteDir(*dir);
    if (const auto dir = args.Text("LOCALDIR")) SetScriptLocalDir(*dir);
    if (const auto name = args.Text("USERNAME")) SetScriptUserName(*name);
    // The way back to an anonymous login after USERNAME.
    if (args.Switch("ANONYMOUS")) SetScriptUserName("");
    if (const auto password = args.Text("PASSWORD")) SetScriptPassword(*password);
    if (const auto text = args.Text("QUIET")) {
        if (const auto on = ScriptQuietValue(*text)) quiet = *on;
    }
    // Like PORT, a value that is none of 0..3 changes nothing.
    if (const auto text = args.Text("ENCRYPTION")) {
        if (const auto encryption = ScriptEncryptionValue(*text)) scriptLogin.encryption = *encryption;
    }
    ShowSession();
    context.SetRc(0);
}

}  // namespace vorlix
