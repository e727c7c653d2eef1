#pragma once
// The user asked to end the running operation (the connect window's
// "Abort", "Quit", break C) while the engine waited for a reply or data.
// The request stays until the operation is over, so every later wait of
// the same operation gives up at once instead of starting a new time limit.
namespace vorlix {

void RequestUserAbort();
[[nodiscard]] bool UserAbortRequested();
void ClearUserAbort();

}  // namespace vorlix
