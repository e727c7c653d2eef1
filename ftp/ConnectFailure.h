#pragma once
// Why the last connect or login failed, kept for the requester that tells
// the user: the log has the line already, the requester wants the reason
// in the server's own words where the server gave one. The first failure
// since the connect began is the cause; what fails after it follows from it.
#include <string>
#include <string_view>

namespace vorlix {

// Logs `logged` (nothing when empty) and keeps `reason` (the logged line
// when empty) as why the connect failed, unless a cause is known already.
void ConnectFailed(std::string_view logged, std::string_view reason = {});
// The user broke the connect off: nothing failed that needs telling.
void ConnectBrokenOff();
// Forgets the cause; each connect starts with none.
void ClearConnectFailure();
// The reason kept since the last ClearConnectFailure; empty when none, or
// when the user broke the connect off.
std::string ConnectFailureReason();

}  // namespace vorlix
