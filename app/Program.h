#pragma once
// The whole run of the program: start-up, the main loop, shutdown.
namespace vorlix {

// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadArguments = 1;
inline constexpr int kExitNoPort = 10;
// No window system answered (and VORLIX_UI=headless was not asked for).
inline constexpr int kExitNoDisplay = 20;

int RunVorlix(int argc, char** argv);

}  // namespace vorlix
