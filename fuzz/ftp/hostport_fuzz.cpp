// Site addresses (from the settings file, the site window or a script)
// through the host and port parser.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ftp/HostPort.h"

using namespace vorlix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int port = 21;
    const std::optional<std::string> host =
        ParseHostPort(std::string_view(reinterpret_cast<const char*>(data), size), port);
    if (port < 0 || port > 65535) __builtin_trap();
    if (host && host->size() > kHostSpecMax) __builtin_trap();
    return 0;
}
