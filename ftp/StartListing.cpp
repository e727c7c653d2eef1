#include "ftp/StartListing.h"

#include <sys/socket.h>

#include "ftp/ControlConnection.h"
#include "ftp/Socket.h"
#include "ftp/Transfer.h"
#include "ftp/TransferType.h"

namespace vorlix {

Socket* StartListing(bool namesOnly) { return StartTextRead(namesOnly ? "NLST" : "LIST"); }

Socket* StartTextRead(const char* command) {
    ControlConnection& c = ftpConnection;
    static_cast<void>(SetTransferType(TRANSFER_ASCII));
    if (!c.InitDataConnection(DataFlow::FromServer)) {
        c.replyCode = -1;
        return nullptr;
    }
    if (c.Command("%s", command) != ReplyClass::Preliminary) {
        c.dataSocket.Close();
        return nullptr;
    }
    if (c.AcceptDataConnection()) return &c.dataSocket;
    // The server still owes the command's final reply; without the abort
    // it would be taken for the answer to the next command.
    if (c.commandPending) c.AbortTransfer();
    return nullptr;
}

void StopTextRead() {
    ControlConnection& c = ftpConnection;
    c.CloseDataSocket();
    if (c.commandPending) c.AbortTransfer();
}

}  // namespace vorlix
