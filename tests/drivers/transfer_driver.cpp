// Moves one file with the protocol engine's transfer code, for the transfer
// tests and the throughput benchmark. The login is the smallest that works
// (USER, PASS, TYPE); the session layer's own connect is not used.
//
//   transfer_driver HOST PORT USER PASS active|passive I|A get|put REMOTE LOCAL [RESTART]
//
// Prints "result=<n> reply=<code>" (n: the TransferResult's number), then
// "quit=<code>" with the answer to QUIT when the control connection is
// still there (a reply left unread after an abort shows up here instead of
// 221). Exits 0 when the transfer result is Done.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DriverLogin.h"
#include "ftp/ControlConnection.h"
#include "ftp/Transfer.h"
#include "ftp/TransferType.h"

using namespace vorlix;

int main(int argc, char** argv) {
    if (argc < 10) {
        std::fprintf(stderr, "usage: %s HOST PORT USER PASS active|passive I|A get|put REMOTE LOCAL [RESTART]\n", argv[0]);
        return 2;
    }
    ControlConnection c;
    if (!DriverLogin(c, argv[1], argv[2], argv[3], argv[4])) return 3;
    c.passive = std::strcmp(argv[5], "passive") == 0;
    if (SetTransferType(c, std::strcmp(argv[6], "A") == 0 ? TRANSFER_ASCII : TRANSFER_BINARY) != ReplyClass::Complete) return 3;
    const long long restart = argc > 10 ? std::atoll(argv[10]) : 0;
    const TransferResult result = std::strcmp(argv[7], "put") == 0
                                      ? SendFile(c, "STOR", argv[9], argv[8], 0)
                                      : ReceiveFile(c, "RETR", argv[9], argv[8], restart, 0);
    std::printf("result=%d reply=%d\n", TransferResultCode(result), c.replyCode);
    DriverQuit(c);
    return result == TransferResult::Done ? 0 : 1;
}
