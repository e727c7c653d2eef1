#include "core/SessionHooks.h"

#include "core/QuietMode.h"
#include "core/Session.h"
#include "ftp/EngineHooks.h"
#include "ftp/LostConnection.h"
#include "platform/CatalogTexts.h"
#include "platform/LogLine.h"
#include "platform/Wait.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"
#include "ui/Requesters.h"

namespace vorlix {

namespace {

void EndLostSession() {
    if (MainWindowOpen()) LogLine(GetString(MSG_DISCONNECTED_TIMEOUT));
    Disconnect();
}

// The main window stays responsive while a connect waits, but may not be
// iconified under the connect. (The connect window and help join here when
// they are built; until then nothing cancels a connect.)
bool ServeWindowsWhileConnecting(uint32_t signals) {
    if (signals & SIG_WINDOW) HandleMainWindowInput(false);
    return false;
}

std::optional<std::string> AskPasswordUnlessQuiet(std::string_view user) {
    if (quiet) return std::nullopt;
    return PasswordRequest(user);
}

}  // namespace

void InstallSessionHooks() {
    InstallLogSink();
    SetLostConnectionHandler(&EndLostSession);
    SetEngineHooks({.serveConnectWait = &ServeWindowsWhileConnecting,
                    .askPassword = &AskPasswordUnlessQuiet,
                    .endSession = &Disconnect,
                    .showSession = nullptr,
                    .reportError = &ErrorRequestText});
}

}  // namespace vorlix
