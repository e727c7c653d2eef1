/*
 * Builds the anonymous password from the real user's password-file name and the host name.
 */
#include "core/AnonymousPassword.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace vorlix {

std::optional<std::string> MakeDefaultAnonymousPassword() {
    const uid_t uid = getuid();
    if (uid == 0) return std::nullopt;

    long bufSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // Without a reported limit, a 16384-byte buffer is used.
    if (bufSize <= 0) bufSize = 16384;
    std::vector<char> buf(static_cast<size_t>(bufSize));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buf.data(), buf.size(), &found) != 0 || found == nullptr)
        return std::nullopt;

    char host[256] = {};
    // Reading one byte less into the zeroed buffer keeps the name terminated even when truncated.
    if (gethostname(host, sizeof host - 1) != 0) return std::nullopt;

    const std::string user = (found->pw_name && *found->pw_name) ? found->pw_name : "user";
    return user + "@" + host;
}

}  // namespace vorlix
