// The Site field: an address typed there connects, an empty field ends the
// session.
#include "core/ServicePort.h"
#include "core/Session.h"
#include "core/SessionQuery.h"
#include "core/SiteArgument.h"
#include "ftp/RemoteSession.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/LogLine.h"
#include "ui/MainWindow.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

void DoSiteField() {
    const std::string address = toolkit::GadgetText(MainWindowId(), GID_SITE);
    if (address.empty()) {
        Disconnect();
        SetMainWindowState(MainState::NotConnected);
        LogLine(GetString(MSG_DISCONNECTED));
        SessionRemote().siteName.clear();
        return;
    }
    // A session by address has no site-list name; a failed connect keeps
    // the last session's for Reconnect. The connect shows its own outcome.
    static_cast<void>(ConnectAndList(SiteFromAddress(address, ftpServicePort), false));
}

}  // namespace vorlix
