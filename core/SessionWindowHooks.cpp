/*
 * Keeps the window functions the program installs and reaches each one through a wrapper that does
 * nothing, or answers for the missing window, when that hook is unset.
 */
#include "core/SessionWindowHooks.h"

namespace vorlix {

namespace {
// A copy of the installed table; until SetSessionWindowHooks runs, every hook is null.
SessionWindowHooks hooks;
}  // namespace

// Replaces the whole table, so a hook left out of a later call is cleared.
void SetSessionWindowHooks(const SessionWindowHooks& installed) { hooks = installed; }

// Without the hook the main window counts as closed.
bool SessionMainWindowOpen() { return hooks.mainWindowOpen != nullptr && hooks.mainWindowOpen(); }

void SessionShowMainWindow() {
    if (hooks.showMainWindow) hooks.showMainWindow();
}

void SessionHideMainWindow() {
    if (hooks.hideMainWindow) hooks.hideMainWindow();
}

void RefreshSessionWindow() {
    if (hooks.refreshState) hooks.refreshState();
}

void SessionBusyPointer(bool on) {
    if (hooks.busyPointer) hooks.busyPointer(on);
}

void SessionShowHelp(const char* node) {
    if (hooks.showHelp) hooks.showHelp(node);
}

bool SessionOpenConnectWindow(std::string_view site) {
    // Without the hook this returns true, so the connect goes on with no window.
    return hooks.openConnectWindow == nullptr || hooks.openConnectWindow(site);
}

void SessionCloseConnectWindow() {
    if (hooks.closeConnectWindow) hooks.closeConnectWindow();
}

void SessionConnectStatus(std::string_view status) {
    if (hooks.setConnectStatus) hooks.setConnectStatus(status);
}

void SessionDisableConnectAbort() {
    if (hooks.disableConnectAbort) hooks.disableConnectAbort();
}

void SessionConnectFailed(std::string_view site, std::string_view reason, SiteId listEntry) {
    if (hooks.connectFailed) hooks.connectFailed(site, reason, listEntry);
}

}  // namespace vorlix
