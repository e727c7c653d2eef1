#include "settings/SortMode.h"

namespace vorlix {
int sortMode = 0;
}  // namespace vorlix
