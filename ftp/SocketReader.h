#pragma once
// Byte-wise reading of replies, listing lines and ASCII data without a
// system call per byte. Each socket gets a read buffer the first time it is
// read from; ReadByte hands out its bytes and refills it with one recv once
// it is empty. The buffer belongs to the descriptor number, so a socket must
// be closed through CloseSocket, which drops the buffer together with the
// descriptor; otherwise a later socket with the same number would see stale
// bytes.
#include <chrono>
#include <cstddef>
#include <span>

namespace vorlix {

// How long ReadByte waits for the next byte to arrive, and how long one
// whole reply may take.
inline constexpr int kReplyTimeoutMs = 120000;

// ReadByteBy's result when the deadline passed without data.
inline constexpr int kReadTimedOut = -2;

// Returns the next byte (0..255) of `fd`, or -1 for end of data, an error,
// an exceptional condition without data, break D, or no data within the
// reply time limit. Waits in the program's one wait.
int ReadByte(int fd);

// The same with a deadline of the caller's, for a wait that must end at a
// fixed time however the bytes trickle in: kReadTimedOut when no byte came
// before it. Bytes already received are handed out even after it.
int ReadByteBy(int fd, std::chrono::steady_clock::time_point deadline);

// True when bytes of `fd` have been received but not yet handed out. The
// descriptor does not poll readable for them, so a wait for readability
// must check this first.
bool HasBufferedInput(int fd);

// The bytes of `fd` received but not yet handed out, for callers that scan
// a run of them at once; they stay buffered until ConsumeBuffered(fd, n)
// hands out the first n. Valid until the next call on `fd`.
std::span<const unsigned char> BufferedInput(int fd);
void ConsumeBuffered(int fd, size_t n);

// Reads and drops everything `fd` still delivers, until ReadByte would
// give -1.
void DiscardInput(int fd);

// Drops the read buffer of `fd`, closes it if it is open and sets it to -1.
void CloseSocket(int& fd);

// The reply time limit in force: kReplyTimeoutMs unless a test changed it.
int ReplyTimeoutMs();
// Test hook: replaces the reply time limit (kReplyTimeoutMs restores it).
void SetReplyTimeoutMs(int ms);

}  // namespace vorlix
