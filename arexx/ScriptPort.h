#pragma once
// The scripting port: a local socket that takes command lines from scripts
// (vorlixctl, or any client of the protocol in ScriptProtocol.h) and runs
// them one at a time on the main loop.
#include <cstddef>
#include <string>

namespace vorlix {

// Port names are cut to this length before a number is appended.
inline constexpr size_t kMaxScriptPortNameLength = 49;

// Opens the port. An empty `portName` becomes "VORLIX". Tries the name, then
// "<name>.1" to "<name>.99"; the first name no live program answers on is
// taken and copied back into `portName`. False when none is free, or the
// name or the socket directory is not safe to use.
bool CreateScriptPort(std::string& portName);

// Called by the main loop, and only there, when SIG_SCRIPT fired: accepts
// clients and runs the commands that have fully arrived, one at a time.
void HandleScriptPort();

// Closes every client and the port, and removes the socket file when it is
// still the one this program made. Safe to call when no port is open.
void CloseScriptPort();

// The port's name ("" while closed), as shown in the about requester.
const std::string& ScriptPortName();

// Set by the QUIT command; the main loop ends when it sees it.
bool ScriptQuitRequested();
void RequestScriptQuit();
void ClearScriptQuitRequest();

}  // namespace vorlix
