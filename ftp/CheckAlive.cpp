/*
 * Probes the server with NOOP and counts a 421 answer as a time-out.
 */
#include "ftp/CheckAlive.h"

#include "ftp/FtpCommand.h"
#include "ftp/FtpConnection.h"

namespace vorlix {

int CheckAlive() {
    FtpCommand("NOOP");
    if (ftpConnection.replyCode != 421) return 0;
    ++ftpConnection.timedOut;
    return 60;
}

}  // namespace vorlix
