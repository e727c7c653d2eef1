#pragma once
// The Project menu's actions that are not plain calls of the session.
namespace vorlix {

struct SiteNode;

// Picks a site in the site list window and connects to it.
bool DoConnect();
// Ends the session and shows the disconnected window.
bool DoDisconnect();
// Connects to a site of the site list ("Connect...", the Hotlist); once
// connected its name is remembered for "Reconnect".
void ConnectToListedSite(const SiteNode& site);
// Asks for a command line and sends it as typed; a refusal is reported.
void SendFtpCommandFromMenu();
// Appends the current host as an anonymous site outside the Hotlist.
void AddCurrentToSiteList();
// Iconifies the main window; false when it stayed open.
bool IconifyMainWindow();
// The About requester; nothing is shown when the program image is missing.
void ShowAbout();

}  // namespace vorlix
