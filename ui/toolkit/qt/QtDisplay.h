#pragma once
// Whether Qt can reach a display. QApplication ends the process when its
// platform plugin finds none, so the backend looks first.
#include <string_view>

namespace vorlix::toolkit::qt {

// A display the user chose (QT_QPA_PLATFORM), a local X server that
// answers on DISPLAY's socket, a remote X server named in DISPLAY (left to
// Qt), or a Wayland compositor's socket with Qt's Wayland plugin present
// (QT_QPA_PLATFORM is then set to "wayland").
bool DisplayAvailable();

// DISPLAY's X server answers: ":0", ":1.0" and "unix:0" on the abstract
// socket "@/tmp/.X11-unix/X0" or the file of that name, "/path:0" on the
// file "/path:0". A display on another host ("host:0") counts as reachable
// without a look; an empty or malformed name does not.
bool XServerReachable(std::string_view display);

}  // namespace vorlix::toolkit::qt
