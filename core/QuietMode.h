#pragma once
namespace vorlix {
// Set by scripts: while on, no requester waits for the user.
extern bool quiet;
}  // namespace vorlix
