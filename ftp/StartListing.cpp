#include "ftp/StartListing.h"

#include <sys/socket.h>

#include "ftp/ControlConnection.h"
#include "ftp/Socket.h"
#include "ftp/Transfer.h"
#include "ftp/TransferType.h"

namespace vorlix {

Socket* StartListing(ControlConnection& c, bool namesOnly) { return StartTextRead(c, namesOnly ? "NLST" : "LIST"); }

Socket* StartTextRead(ControlConnection& c, const char* command) {
    static_cast<void>(SetTransferType(c, TRANSFER_ASCII));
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

void StopTextRead(ControlConnection& c) {
    c.CloseDataSocket();
    if (c.commandPending) c.AbortTransfer();
}

}  // namespace vorlix
