/*
 * Defines the single shared connection record; resetting assigns a default-constructed one.
 */
#include "ftp/FtpConnection.h"

namespace vorlix {

FtpConnection ftpConnection;

void ResetConnectionState() { ftpConnection = FtpConnection{}; }

}  // namespace vorlix
