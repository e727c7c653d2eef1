#include "ftp/RemoteSession.h"

namespace vorlix {

RemoteSession remoteSession;

}  // namespace vorlix
