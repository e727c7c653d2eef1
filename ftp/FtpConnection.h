#pragma once
// The one control connection and everything the protocol engine keeps about
// it. There is one server connection at a time and only the program's single
// task touches this record.
#include <sys/socket.h>

#include <cstdint>
#include <string>

namespace vorlix {

// Transfer types as the server last accepted them (`currentType`).
enum TransferTypeValue : int {
    TYPE_NONE = 0,
    TYPE_ASCII = 1,
    TYPE_IMAGE = 3,
    TYPE_LOCAL_BYTE = 4,
};

struct FtpConnection {
    int controlSocket = -1;  // replies are read and commands sent here
    int dataSocket = -1;     // listening data socket, then the accepted one
    bool connected = false;  // a login has completed
    // Code of the last reply: 0 while a line is read, -1 after a local
    // failure, 421 without or after losing the connection, 221 when the
    // connection ended as expected after QUIT.
    int16_t replyCode = -1;
    // Last line of the last reply as received (code, separator, text and the
    // trailing carriage return), at most kReplyTextMax characters.
    std::string replyText;
    bool commandPending = false;  // a command waits for its final reply
    int currentType = TYPE_NONE;
    int timedOut = 0;  // 421 answers to CheckAlive since the last connect
    int usePort = -1;  // 1 always PORT, 0 never, -1 try PORT and fall back
    // Data connections are made by us to the server (EPSV or PASV) instead
    // of the server connecting back; the session sets it from the site's
    // DataMode and the PassiveMode setting before the first transfer.
    bool passive = false;
    bool epsvRefused = false;  // the server refused EPSV: PASV from now on
    // Local end of the control connection, IPv4 or IPv6.
    sockaddr_storage localControlAddress{};
    std::string hostSpec;          // host argument being parsed
    std::string officialHostName;  // resolved name, or the address as typed
    std::string commandLine;       // last command sent, with its CR LF
};

inline constexpr size_t kReplyTextMax = 1023;
// The command buffer holds 2048 bytes with its terminator, so a command line
// (CR LF included) is at most 2047 characters long.
inline constexpr size_t kCommandLineMax = 2047;

// Named ftpConnection rather than the shorter conn so that a local `conn`
// elsewhere never shadows it.
extern FtpConnection ftpConnection;

// Start-up values: no sockets, not connected, replyCode -1, empty texts.
// Descriptors are not closed; close them first with CloseSocket.
void ResetConnectionState();

}  // namespace vorlix
