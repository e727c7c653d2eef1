/*
 * Carries out the Project menu's actions: picking and connecting to a site, disconnecting, sending
 * a typed command, adding the current host to the site list, iconifying and showing the About
 * requester. Both connect paths meet in ConnectToListedSite. It stores the site's name in
 * sessionState for "Reconnect", but only when the session is connected afterwards. The actions
 * read shared state such as siteList, the session and settingsChanged instead of taking it as
 * arguments.
 */
#include "ui/ProjectActions.h"

#include <string>

#include "core/Session.h"
#include "core/SessionQuery.h"
#include "core/SessionState.h"
#include "core/StartupOptions.h"
#include "core/Version.h"
#include "ftp/RemoteCommands.h"
#include "ftp/RemoteSession.h"
#include "platform/Assign.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/LogLine.h"
#include "settings/Settings.h"
#include "settings/SiteList.h"
#include "settings/SiteNode.h"
#include "ui/MainWindow.h"
#include "ui/Requesters.h"
#include "ui/SiteListSave.h"
#include "ui/SiteListWindow.h"
#include "ui/Toolbar.h"
#include "ui/toolkit/Images.h"
#include "ui/toolkit/Requests.h"
#include "ui/toolkit/TextLimit.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

namespace {

namespace tk = toolkit;

// The buffer size passed to StringRequest for a typed command.
constexpr size_t kRawCommandBufferSize = 255;
// The About text is cut to this many characters before it is shown.
constexpr int kAboutTextMax = 1023;
constexpr const char* kAboutImage = "PROGDIR:Images/Vorlix_ICON.png";

}  // namespace

bool DoConnect() {
    BusyPointerOn();
    // The busy pointer covers only the picking; the connect runs after it is cleared.
    const SiteId picked = PickSiteFromList();
    BusyPointerOff();
    // An id FindSite does not find leaves nothing to connect to, and true is returned either way.
    if (const SiteNode* site = FindSite(siteList, picked)) ConnectToListedSite(*site);
    return true;
}

bool DoDisconnect() {
    Disconnect();
    // The window shows the disconnected state whatever Disconnect did.
    SetMainWindowState(MainState::NotConnected);
    LogLine(GetString(MSG_DISCONNECTED));
    return true;
}

void ConnectToListedSite(const SiteNode& site) {
    // Taken before the connect: the entry is not read again once it has waited.
    const std::string name = site.SiteName.value_or(std::string());
    // The result is dropped; success is judged by SessionConnected afterwards.
    static_cast<void>(ConnectAndList(site, false));
    if (SessionConnected())
        sessionState.lastSiteListName = tk::CutToChars(name, static_cast<int>(kLastSiteListNameMax));
}

void SendFtpCommandFromMenu() {
    std::string command;
    if (!StringRequest(command, kRawCommandBufferSize, GetString(MSG_REQUEST_TITLE), GetString(MSG_FTP_COMMAND_PROMPT),
                       false))
        return;
    // A cancelled request sends nothing. Only a Permanent reply is reported; other reply classes
    // pass without a message.
    if (SendRawCommand(SessionConnection(), command) == ReplyClass::Permanent) ErrorRequestText(GetString(MSG_COMMAND_ERROR));
}

void AddCurrentToSiteList() {
    // settingsChanged is read before the add, so SaveSitesAtOnce gets the value from before it.
    const bool changedBefore = settingsChanged;
    if (AddCurrentToSiteList(SessionRemote().siteName, SessionRemote().remoteDir)) SaveSitesAtOnce(changedBefore);
}

bool IconifyMainWindow() {
    const tk::WindowId window = MainWindowId();
    // Without a window, false is returned and IconifyWindow is not called.
    return window != tk::kNoWindow && tk::IconifyWindow(window);
}

void ShowAbout() {
    const auto path = ResolvePath(kAboutImage);
    const tk::ImageId image = path ? tk::LoadImage(*path) : tk::kNoImage;
    // An unresolved path or a failed load both end here, with nothing shown.
    if (image == tk::kNoImage) return;
    const std::string text = FormatText(GetString(MSG_ABOUT_TEXT), VersionName().c_str(), ReleaseDate().c_str(),
                                        GetString(toolbarImagesPresent ? MSG_YES : MSG_NO),
                                        startupOptions.portName.c_str());
    tk::RequestSpec spec;
    spec.title = GetString(MSG_ABOUT_TITLE);
    spec.body = tk::CutToChars(text, kAboutTextMax);
    spec.buttons = GetString(MSG_OK);
    spec.kind = tk::RequestKind::Info;
    spec.image = image;
    // The requester belongs to the main window when it is open, and to no window otherwise.
    tk::ShowRequest(MainWindowOpen() ? MainWindowId() : tk::kNoWindow, spec);
    // The image is freed right after ShowRequest, on this path only, since a failed load returned
    // earlier.
    tk::FreeImage(image);
}

}  // namespace vorlix
