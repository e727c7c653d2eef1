#pragma once
// The bounds of one reply of the server (ControlConnection::GetReply).
#include <cstddef>

#include "ftp/ControlConnection.h"

namespace vorlix {

// A reply may not go on for ever: a server that keeps sending lines would
// otherwise hold the program for as long as it likes.
inline constexpr size_t kReplyLinesMax = 10000;
inline constexpr size_t kReplyBytesMax = size_t{1} << 20;

}  // namespace vorlix
