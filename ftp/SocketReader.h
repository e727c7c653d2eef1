#pragma once
// Byte-wise reading of replies, listing lines and ASCII data without a
// system call per byte. Each socket gets a read buffer the first time it is
// read from; ReadByte hands out its bytes and refills it with one recv once
// it is empty. The buffer belongs to the descriptor number, so a socket must
// be closed through CloseSocket, which drops the buffer together with the
// descriptor; otherwise a later socket with the same number would see stale
// bytes.

namespace vorlix {

// How long ReadByte waits for the next byte to arrive.
inline constexpr int kReplyTimeoutMs = 120000;

// Returns the next byte (0..255) of `fd`, or -1 for end of data, an error,
// an exceptional condition without data, break D, or no data within the
// reply time limit. Waits in the program's one wait.
int ReadByte(int fd);

// True when bytes of `fd` have been received but not yet handed out. The
// descriptor does not poll readable for them, so a wait for readability
// must check this first.
bool HasBufferedInput(int fd);

// Drops the read buffer of `fd`, closes it if it is open and sets it to -1.
void CloseSocket(int& fd);

// The reply time limit in force: kReplyTimeoutMs unless a test changed it.
int ReplyTimeoutMs();
// Test hook: replaces the reply time limit (kReplyTimeoutMs restores it).
void SetReplyTimeoutMs(int ms);

}  // namespace vorlix
