#pragma once
// The scripting port: a local socket that takes command lines from scripts
// (vorlixctl, or any client of the protocol in ScriptProtocol.h) and runs
// them one at a time on the main loop.
#include <cstddef>
#include <string>

namespace vorlix {

// The longest port name, before a number is appended.
inline constexpr size_t kMaxScriptPortNameLength = 49;

// What the port holds for its clients at most. A client beyond the limit
// is told so and closed; a client whose unsent answers exceed its share when
// a further answer is due, or all clients' together exceed theirs, is
// dropped; so is one that owes a byte in either direction (an answer it
// does not take, the rest of a request line) and moves none for the stall
// limit.
inline constexpr size_t kMaxScriptClients = 32;
inline constexpr size_t kMaxScriptClientQueue = 1024 * 1024;
inline constexpr size_t kMaxScriptQueuedTotal = 8 * 1024 * 1024;
inline constexpr int kScriptClientStallMs = 10000;

// Opens the port. An empty `portName` becomes "VORLIX". Tries the name, then
// "<name>.1" to "<name>.99"; the first name no live program answers on is
// taken and copied back into `portName`. False when none is free, or the
// name or the socket directory cannot be used; then it says why on
// standard error.
bool CreateScriptPort(std::string& portName);

// Called by the main loop, and only there, when SIG_SCRIPT fired: accepts
// clients, runs the commands that have fully arrived, one at a time, and
// writes answers as far as the clients take them. It never waits for a
// client.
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

// Test hook: replaces the stall limit (kScriptClientStallMs restores it).
void SetScriptClientStallMs(int ms);

}  // namespace vorlix
