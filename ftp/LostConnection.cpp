#include "ftp/LostConnection.h"

#include "core/Session.h"
#include "ftp/LogLine.h"
#include "platform/CatalogTexts.h"
#include "ui/MainWindow.h"

namespace vorlix {

void LostConnection() {
    if (MainWindowOpen()) LogLine(GetString(MSG_DISCONNECTED_TIMEOUT));
    Disconnect();
}

}  // namespace vorlix
