#include "core/QuietMode.h"

namespace vorlix {
bool quiet = false;
}  // namespace vorlix
