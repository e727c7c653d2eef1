#pragma once
// The idle state of the program: one wait over the window, the scripting
// port, break C and, while connected, the control connection.

namespace vorlix {

// Returns when the program is to end.
void MainLoop();

}  // namespace vorlix
