#include "core/Session.h"

#include "ftp/EndConnection.h"

namespace vorlix {

void Disconnect() { EndConnection(); }

}  // namespace vorlix
