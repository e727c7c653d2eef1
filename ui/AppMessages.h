#pragma once
// What the desktop asks of the running program through the application
// port (ui/toolkit/AppPort.h): quit, hide, show, come to the front, upload
// a file.
namespace vorlix {

// Handles every queued request, then uploads the files they brought.
// False when one of them asked the program to quit.
bool HandleAppMessages();

}  // namespace vorlix
