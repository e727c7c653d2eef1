// Addresses from the command line, the Site field and scripts through the
// "ftp://", "ftpes://" and "ftps://" parser: every part within its bound,
// the port a port or none, the encryption one of the schemes'.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/FtpUrl.h"
#include "settings/SiteNode.h"

using namespace vorlix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FtpUrl url = ParseFtpUrl(std::string_view(reinterpret_cast<const char*>(data), size));
    if (url.user.size() > kUrlUserMax || url.host.size() > kUrlHostMax || url.path.size() > kUrlPathMax)
        __builtin_trap();
    if (url.port < 0 || url.port > 65535) __builtin_trap();
    if (url.encryption > ENCRYPTION_IMPLICIT) __builtin_trap();
    return 0;
}
