/*
 * Keeps one installed lost-connection handler; without one, marks the session disconnected and
 * closes both sockets itself.
 */
#include "ftp/LostConnection.h"

#include "ftp/FtpConnection.h"
#include "ftp/LostPeer.h"
#include "ftp/SocketReader.h"

namespace vorlix {

namespace {
LostConnectionHandler handler = nullptr;
}

void SetLostConnectionHandler(LostConnectionHandler installed) { handler = installed; }

void LostConnection() {
    if (handler != nullptr) {
        // An installed handler takes over entirely: nothing is closed here.
        handler();
        return;
    }
    ftpConnection.connected = false;
    CloseControl();
    CloseSocket(ftpConnection.dataSocket);
}

}  // namespace vorlix
