/*
 * Defines the session's single state record and its one control connection, both global.
 */
#include "core/SessionState.h"

namespace vorlix {

SessionState sessionState;
ControlConnection ftpConnection;

}  // namespace vorlix
