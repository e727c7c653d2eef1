#include "core/SessionState.h"

namespace vorlix {

SessionState sessionState;

}  // namespace vorlix
