#pragma once
// The Project menu's actions that are not plain calls of the session.
namespace vorlix {

// Picks a site in the site list window and connects to it.
bool DoConnect();
// Ends the session and shows the disconnected window.
bool DoDisconnect();
void SendFtpCommandFromMenu();
void AddCurrentToSiteList();
// Iconifies the main window; false when it stayed open.
bool IconifyMainWindow();
// The About requester.
void ShowAbout();

}  // namespace vorlix
