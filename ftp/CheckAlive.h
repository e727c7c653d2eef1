#pragma once
// Probing the control connection before an operation relies on it.

namespace vorlix {

// Sends NOOP. When the answer is 421 (or there is no connection) timedOut
// is counted up and the result is 60; otherwise 0.
int CheckAlive();

}  // namespace vorlix
