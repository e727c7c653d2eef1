#include "core/SessionQuery.h"

#include "ftp/CheckAlive.h"
#include "ftp/FtpConnection.h"

namespace vorlix {

bool SessionConnected() { return ftpConnection.connected; }

int LastReplyCode() { return ftpConnection.replyCode; }

bool ConnectionTimedOut() { return ftpConnection.timedOut != 0; }

bool ServerAnswers() { return ftpConnection.connected && ftpConnection.controlSocket != -1 && CheckAlive() == 0; }

}  // namespace vorlix
