// PLACEHOLDER: replaced by the menus branch before it lands.
#include "ui/ProjectActions.h"

namespace vorlix {

bool DoConnect() { return true; }
bool DoDisconnect() { return true; }
void SendFtpCommandFromMenu() {}
void AddCurrentToSiteList() {}
bool IconifyMainWindow() { return false; }
void ShowAbout() {}

}  // namespace vorlix
