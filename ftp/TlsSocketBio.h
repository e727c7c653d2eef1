#pragma once
// The transport under a TLS connection: reads and writes on the socket's
// descriptor with recv and send, never blocking (MSG_DONTWAIT, so a control
// socket left in blocking mode still never blocks the program outside the
// one wait) and never raising SIGPIPE (MSG_NOSIGNAL).
#include <openssl/types.h>

namespace vorlix {

// A BIO over `fd`, which it does not close; nullptr when OpenSSL cannot
// make one.
BIO* NewSocketBio(int fd);

}  // namespace vorlix
