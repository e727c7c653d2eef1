#include "platform/SizeDisplay.h"

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"

namespace vorlix {

SizeDisplay ShowSize(int64_t bytes) {
    if (bytes > 999999) return {static_cast<long long>(bytes >> 20), GetString(MSG_UNIT_MB)};
    return {static_cast<long long>(bytes / 1024), GetString(MSG_UNIT_KB)};
}

}  // namespace vorlix
