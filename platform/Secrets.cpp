#include "platform/Secrets.h"

#include <sys/prctl.h>

#include <cstring>

namespace vorlix {

void WipeSecret(std::string& secret) {
    // explicit_bzero is not removed as a dead store, unlike memset before
    // a free.
    explicit_bzero(secret.data(), secret.capacity());
    secret.clear();
}

void WipeSecret(std::optional<std::string>& secret) {
    if (secret) WipeSecret(*secret);
    secret.reset();
}

bool DisableCoreDumps() { return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }

}  // namespace vorlix
