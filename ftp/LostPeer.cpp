/*
 * Tears down the shared ftpConnection's sockets: LostPeer only when connected, CutConnection
 * unconditionally, CloseControl for the control socket alone.
 */
#include "ftp/LostPeer.h"

#include <sys/socket.h>

#include "ftp/FtpConnection.h"
#include "ftp/SocketReader.h"

namespace vorlix {

namespace {

void ShutDownAndClose(int& fd) {
    // A negative descriptor means the socket is already closed, so it is skipped.
    if (fd < 0) return;
    shutdown(fd, SHUT_RDWR);
    CloseSocket(fd);
}

}  // namespace

void LostPeer() {
    if (!ftpConnection.connected) return;
    CutConnection();
}

void CutConnection() {
    ShutDownAndClose(ftpConnection.controlSocket);
    ShutDownAndClose(ftpConnection.dataSocket);
    ftpConnection.connected = false;
}

void CloseControl() { CloseSocket(ftpConnection.controlSocket); }

}  // namespace vorlix
