/*
 * Thin accessors over the shared ftpConnection and its remote-session part.
 */
#include "core/SessionQuery.h"

#include "core/SessionState.h"
#include "ftp/ControlConnection.h"

namespace vorlix {

bool SessionConnected() { return ftpConnection.connected; }

int LastReplyCode() { return ftpConnection.replyCode; }

bool ConnectionTimedOut() { return ftpConnection.timedOut != 0; }

bool ServerAnswers() {
    // The checks short-circuit, so CheckAlive is reached only when connected with an open control
    // socket.
    return ftpConnection.connected && ftpConnection.controlSocket.IsOpen() && ftpConnection.CheckAlive();
}

ControlConnection& SessionConnection() { return ftpConnection; }

RemoteSession& SessionRemote() { return ftpConnection.remote; }

}  // namespace vorlix
