#pragma once
// The application port: what the desktop asks of the running program (a
// dock, a file manager or another program): quit, hide, show, come to the
// front, take a file. The backend that serves the desktop's interface
// queues each request here; the main loop wakes for SIG_APP and takes them.
#include <string>

#include "ui/toolkit/Types.h"

namespace vorlix::toolkit {

// The program's name on the session bus, which is also the name of its
// desktop entry.
inline constexpr char kApplicationId[] = "org.vorlix.Vorlix";

enum class AppRequest { Quit, Hide, Show, ToFront, OpenFile };

struct AppMessage {
    AppRequest request = AppRequest::ToFront;
    std::string path;  // OpenFile: the local file's full path
};

// Offers the desktop's application interface under `appId` (a reverse
// domain name, also the name of the desktop entry). False when the backend
// has none or another instance already owns the name: the program then
// runs without it.
bool OpenAppPort(const std::string& appId);

// Queues a request and raises SIG_APP. Called by the backend on the
// program's own thread.
void PostAppMessage(AppMessage message);
// Takes the oldest queued request; false when none is left.
bool NextAppMessage(AppMessage& out);

// Takes the window off the screen without leaving an icon; UniconifyWindow
// brings it back. False when the change did not happen.
bool HideWindow(WindowId window);

}  // namespace vorlix::toolkit
