#pragma once
// Reading one reply of the server on the control connection.

namespace vorlix {

// Reads lines until the reply is complete and returns its class (the first
// character of the final line minus '0': 1 preliminary, 2 complete,
// 3 continue, 4 transient, 5 permanent failure). A multi-line reply ("123-")
// ends at a later line that starts with the same code and no '-'. Telnet
// option requests are refused on the way. Every line is logged; replyText
// keeps the last one. When the connection ends: 0 with replyCode 221 if
// `expectEOF` (waiting for the answer to QUIT), else the peer is lost and
// the result is 4 with replyCode 421; so it is when break D arrives while
// the reply is awaited (one that arrived before is dropped).
int GetReply(bool expectEOF);

}  // namespace vorlix
