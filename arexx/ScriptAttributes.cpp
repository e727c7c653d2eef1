#include "arexx/ScriptAttributes.h"

#include <string>

#include "arexx/ScriptParameters.h"
#include "core/QuietMode.h"
#include "core/SessionState.h"
#include "core/Version.h"
#include "ftp/CheckAlive.h"
#include "ftp/FtpConnection.h"
#include "ftp/RemoteSession.h"
#include "listing/DirEntry.h"
#include "listing/FileListView.h"
#include "settings/SiteList.h"

namespace vorlix {

namespace {

const char* Flag(bool on) { return on ? "1" : "0"; }

// "0" after a 421 answer to NOOP, which is also what no connection gives.
bool ServerAnswers() { return ftpConnection.connected && ftpConnection.controlSocket != -1 && CheckAlive() == 0; }

const char* EntryType(const DirEntry& entry) {
    switch (entry.mode & MODE_TYPE_MASK) {
        case MODE_DIRECTORY:
            return "DIR";
        case MODE_LINK:
            return "LINK";
        default:
            return "FILE";
    }
}

}  // namespace

int SetStateAttributes(ScriptContext& context, std::string_view stem) {
    int errors = 0;
    const auto set = [&](std::string_view format, std::string_view value) {
        errors |= context.SetStemVariable(stem, format, 0, value);
    };
    set("%s.VERSION", VersionLine() + "\r\n");
    set("%s.SCREEN", settings.OpenOnDefaultScreen ? std::string() : settings.PubScreen.value_or(std::string()));
    set("%s.HOST", remoteSession.siteName);
    set("%s.PORT", std::to_string(remoteSession.currentPort));
    set("%s.PROXYHOST", settings.ProxyServer.value_or(std::string()));
    set("%s.PROXYPORT", std::to_string(settings.ProxyPort));
    set("%s.USEPROXY", Flag(scriptLogin.useProxy));
    set("%s.ANONYMOUS", Flag(scriptLogin.userName.empty()));
    set("%s.USERNAME", scriptLogin.userName);
    set("%s.LOCALDIR", sessionState.localDir);
    set("%s.REMOTEDIR", remoteSession.remoteDir);
    set("%s.CONNECTED", Flag(ServerAnswers()));
    set("%s.QUIET", Flag(quiet));
    return errors;
}

int SetHotlistAttributes(ScriptContext& context, std::string_view stem) {
    int errors = 0;
    int n = 0;
    for (const SiteRow& row : siteList.rows) {
        static const SiteNode kNoNode;
        const SiteNode& site = row.node ? *row.node : kNoNode;
        const auto set = [&](std::string_view format, std::string_view value) {
            errors |= context.SetStemVariable(stem, format, n, value);
        };
        set("%s.HOTLIST.%d.NAME", site.SiteName.value_or(std::string()));
        set("%s.HOTLIST.%d.ADDRESS", site.SiteAddress.value_or(std::string()));
        set("%s.HOTLIST.%d.PORT", std::to_string(site.Port));
        set("%s.HOTLIST.%d.USERNAME", site.LoginName.value_or(std::string()));
        set("%s.HOTLIST.%d.PASSWORD", "");
        set("%s.HOTLIST.%d.ANONYMOUS", Flag(!HasText(site.LoginName)));
        set("%s.HOTLIST.%d.REMOTEDIR", site.RemoteDir.value_or(std::string()));
        set("%s.HOTLIST.%d.LOCALDIR", site.LocalDir.value_or(std::string()));
        set("%s.HOTLIST.%d.USEPROXY", Flag(site.Proxy));
        ++n;
    }
    errors |= context.SetStemVariable(stem, "%s.HOTLIST.COUNT", 0, std::to_string(n));
    return errors;
}

int SetFileListAttributes(ScriptContext& context, std::string_view stem) {
    int errors = 0;
    int n = 0;
    if (fileList != nullptr) {
        for (size_t i = 0; i < fileList->rows.size(); ++i) {
            const DirEntry* entry = fileList->Entry(i);
            if (entry == nullptr) continue;
            errors |= context.SetStemVariable(stem, "%s.FILELIST.%d.NAME", n, entry->name);
            errors |= context.SetStemVariable(stem, "%s.FILELIST.%d.SIZE", n, std::to_string(entry->size));
            errors |= context.SetStemVariable(stem, "%s.FILELIST.%d.TYPE", n, EntryType(*entry));
            ++n;
        }
    }
    errors |= context.SetStemVariable(stem, "%s.FILELIST.COUNT", 0, std::to_string(n));
    return errors;
}

}  // namespace vorlix
