/*
 * Probes the environment before Qt starts, so the caller can learn that no display exists before a
 * QApplication is made. DisplayAvailable accepts a platform named in QT_QPA_PLATFORM first. Next
 * it tries an X display through XServerReachable, which connects to the server's socket. Last it
 * looks for a Wayland socket, found with stat, together with an installed Qt Wayland plugin.
 */
#include "ui/toolkit/qt/QtDisplay.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QLibraryInfo>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/UniqueFd.h"

namespace vorlix::toolkit::qt {

namespace {

std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both read as empty.
    return value ? std::string_view(value) : std::string_view();
}

// `abstractName`: the socket lives in the abstract namespace (no file),
// whose name is every byte after the leading NUL up to the address length:
// a terminating NUL would belong to the name and miss the server's socket.
bool UnixSocketAnswers(const std::string& path, bool abstractName) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstractName ? 1 : 0;
    // The name must leave room in sun_path for the leading NUL or the terminator; longer names are
    // refused before any socket is made.
    if (path.size() + offset >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const size_t terminator = abstractName ? 0 : 1;
    const socklen_t length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + terminator);
    const UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Only a successful connect counts; a failed socket() gives false.
    return fd.Valid() && connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
}

bool WaylandReachable() {
    const std::string_view name = Env("WAYLAND_DISPLAY");
    if (name.empty()) return false;
    std::string path(name);
    if (!name.starts_with('/')) {
        const std::string_view runtime = Env("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        path = std::string(runtime) + "/" + path;
    }
    struct stat info {};
    // The socket is only looked at, not connected to.
    if (stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
}

}  // namespace

bool XServerReachable(std::string_view display) {
    if (display.empty()) return false;
    const size_t colon = display.rfind(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view host = display.substr(0, colon);
    std::string_view number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty()) return false;
    if (host.starts_with('/')) return UnixSocketAnswers(std::string(host) + ":" + std::string(number), false);
    if (!host.empty() && host != "unix") return true;
    const std::string socketPath = "/tmp/.X11-unix/X" + std::string(number);
    // A local display tries the abstract socket first, then the file of the same name.
    return UnixSocketAnswers(socketPath, true) || UnixSocketAnswers(socketPath, false);
}

bool DisplayAvailable() {
    // A platform chosen by the user (offscreen for tests, vnc, ...) is trusted.
    if (!Env("QT_QPA_PLATFORM").empty()) return true;
    if (XServerReachable(Env("DISPLAY"))) return true;
    if (WaylandReachable()) {
        // X is checked first and wins when both are reachable; setting the variable makes Qt load
        // the Wayland plugin.
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        return true;
    }
    return false;
}

}  // namespace vorlix::toolkit::qt
