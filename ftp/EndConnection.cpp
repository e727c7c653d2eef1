/*
 * Tears down the session, sending QUIT only while the control socket is open and no timeout has
 * been recorded.
 */
#include "ftp/EndConnection.h"

#include "ftp/FtpCommand.h"
#include "ftp/FtpConnection.h"
#include "ftp/LostPeer.h"
#include "ftp/SocketReader.h"

namespace vorlix {

void EndConnection() {
    ftpConnection.connected = false;
    if (ftpConnection.timedOut == 0 && ftpConnection.controlSocket != -1) FtpCommand("QUIT");
    CloseControl();
    CloseSocket(ftpConnection.dataSocket);
    ftpConnection.replyText.clear();
}

}  // namespace vorlix
