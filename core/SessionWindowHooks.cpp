#include "core/SessionWindowHooks.h"

namespace vorlix {

namespace {
SessionWindowHooks hooks;
}  // namespace

void SetSessionWindowHooks(const SessionWindowHooks& installed) { hooks = installed; }

bool SessionMainWindowOpen() { return hooks.mainWindowOpen != nullptr && hooks.mainWindowOpen(); }

toolkit::WindowId SessionMainWindow() { return hooks.mainWindow ? hooks.mainWindow() : toolkit::kNoWindow; }

void RefreshSessionWindow() {
    if (hooks.refreshState) hooks.refreshState();
}

void SessionBusyPointer(bool on) {
    if (hooks.busyPointer) hooks.busyPointer(on);
}

void SessionShowHelp(const char* node) {
    if (hooks.showHelp) hooks.showHelp(node);
}

}  // namespace vorlix
