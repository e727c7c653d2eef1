#pragma once
// The lower layers report upward through hooks; the program installs the
// ones that lead to the window and the session before anything can fire.
namespace vorlix {

// Log lines go to the main window's log list; a server leaving an idle
// connection logs "Disconnected (timeout)." (with the window open) and ends
// the session; the protocol engine gets the main window served while it
// connects, the password requester and the certificate trust requester
// (neither in quiet mode), the session's Disconnect and the error requester.
void InstallSessionHooks();

}  // namespace vorlix
