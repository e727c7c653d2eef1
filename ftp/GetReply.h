#pragma once
// Reading one reply of the server on the control connection.
#include <chrono>
#include <cstddef>

namespace vorlix {

// A reply may not go on for ever: a server that keeps sending lines would
// otherwise hold the program for as long as it likes.
inline constexpr size_t kReplyLinesMax = 10000;
inline constexpr size_t kReplyBytesMax = size_t{1} << 20;

// What is left of one reply's bounds: its lines, its bytes (Telnet commands
// and line ends included) and its time, which starts with the reply and does
// not restart with every byte. Replies read in several calls (lines without
// a code before the real answer) share one.
struct ReplyBudget {
    ReplyBudget();  // the reply time limit in force, from now
    std::chrono::steady_clock::time_point deadline;
    size_t lines = 0;
    size_t bytes = 0;
};

// Reads lines until the reply is complete and returns its class (the first
// character of the final line minus '0': 1 preliminary, 2 complete,
// 3 continue, 4 transient, 5 permanent failure). A multi-line reply ("123-")
// ends at a later line that starts with the same code and no '-'. Telnet
// option requests are refused on the way. Every line is logged; replyText
// keeps the last one. When the connection ends: 0 with replyCode 221 if
// `expectEOF` (waiting for the answer to QUIT), else the peer is lost and
// the result is 4 with replyCode 421; so it is when break D arrives while
// the reply is awaited (one that arrived before is dropped).
// A reply past kReplyLinesMax lines, kReplyBytesMax bytes or the reply time
// limit counts as a lost connection, logged with the reason: the sockets
// are closed even before a login completed, and the result is 4 with
// replyCode 421 (a time-out while `expectEOF` is the expected end, as
// before).
int GetReply(bool expectEOF);
int GetReply(bool expectEOF, ReplyBudget& budget);

}  // namespace vorlix
