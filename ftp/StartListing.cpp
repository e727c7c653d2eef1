#include "ftp/StartListing.h"

#include <sys/socket.h>

#include "ftp/DataConnection.h"
#include "ftp/FtpCommand.h"
#include "ftp/FtpConnection.h"
#include "ftp/SocketReader.h"
#include "ftp/Transfer.h"
#include "ftp/TransferType.h"

namespace vorlix {

int StartListing(bool namesOnly) { return StartTextRead(namesOnly ? "NLST" : "LIST"); }

int StartTextRead(const char* command) {
    FtpConnection& c = ftpConnection;
    SetTransferType(TRANSFER_ASCII);
    if (InitDataConnection(DataFlow::FromServer) != 0) {
        c.replyCode = -1;
        return -1;
    }
    if (FtpCommand("%s", command) != 1) {
        CloseSocket(c.dataSocket);
        return -1;
    }
    const int data = AcceptDataConnection();
    // The server still owes the command's final reply; without the abort
    // it would be taken for the answer to the next command.
    if (data < 0 && c.commandPending) {
        int none = -1;
        AbortTransfer(none);
    }
    return data;
}

void StopTextRead(int socket) {
    FtpConnection& c = ftpConnection;
    CloseDataSocket(socket);
    if (c.commandPending) {
        int none = -1;
        AbortTransfer(none);
    }
}

}  // namespace vorlix
