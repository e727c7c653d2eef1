#include "core/SessionHooks.h"

#include "core/Session.h"
#include "ftp/LostConnection.h"
#include "platform/CatalogTexts.h"
#include "platform/LogLine.h"
#include "ui/LogList.h"
#include "ui/MainWindow.h"

namespace vorlix {

namespace {

void EndLostSession() {
    if (MainWindowOpen()) LogLine(GetString(MSG_DISCONNECTED_TIMEOUT));
    Disconnect();
}

}  // namespace

void InstallSessionHooks() {
    InstallLogSink();
    SetLostConnectionHandler(&EndLostSession);
}

}  // namespace vorlix
