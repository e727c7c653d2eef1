#pragma once
// The control connection to one server and everything the protocol engine
// keeps about it: the control and data sockets with their received bytes,
// the last reply, the transfer type the server accepted and why the last
// connect failed. The operations on it are its methods; the session owns
// the instance it works with (core/SessionState.h).
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ftp/RemoteSession.h"
#include "ftp/Socket.h"
#include "ftp/TlsPeer.h"
#include "settings/SiteNode.h"

namespace vorlix {

// Transfer types as the server last accepted them (`currentType`).
enum TransferTypeValue : int {
    TYPE_NONE = 0,
    TYPE_ASCII = 1,
    TYPE_IMAGE = 3,
    TYPE_LOCAL_BYTE = 4,
};

// The class of a reply: the first digit of its three-digit code.
enum class [[nodiscard]] ReplyClass : uint8_t {
    None = 0,  // no reply: no connection, or the end the caller expected after QUIT
    Preliminary = 1,
    Complete = 2,
    Intermediate = 3,
    Transient = 4,
    Permanent = 5,
    // The final line did not begin with a code of three digits, the first
    // of them 1 to 5.
    Malformed = 6,
};

// Which way the data of a data connection flows.
enum class DataFlow { FromServer, ToServer };

inline constexpr size_t kReplyTextMax = 1023;
// The command buffer holds 2048 bytes with its terminator, so a command line
// (CR LF included) is at most 2047 characters long.
inline constexpr size_t kCommandLineMax = 2047;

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

class TlsContext;

// FTP over TLS on one connection: what the session asks for before the
// connect, and what the connect found.
struct ConnectionTls {
    // --- Asked for (the site's Encryption and TrustedCertificate) ---------
    // EncryptionValue. A connection nobody asked anything of speaks plain
    // FTP; ConnectSite sets the site's (TLS when offered by default).
    uint8_t encryption = ENCRYPTION_OFF;
    // The fingerprint the user trusts for this server, empty when none. When
    // the user answers "Trust always" during the connect it becomes the
    // server's and `trustStored` is set, for the session to keep.
    std::string trustedFingerprint;
    bool trustStored = false;

    // --- Found (cleared when a connect begins) ------------------------------
    bool control = false;  // the control connection is protected
    bool data = false;     // PROT P accepted: every data connection is protected
    TlsPeer peer;          // the server's certificate, as the handshake reported it
    std::string host;      // what the certificate was checked against
};

class ControlConnection {
public:
    ControlConnection();
    ~ControlConnection();
    ControlConnection(const ControlConnection&) = delete;
    ControlConnection& operator=(const ControlConnection&) = delete;

    // --- Commands and replies -------------------------------------------

    // Formats the command (printf conventions; the arguments are data and
    // go out unchanged), appends CR LF, sends it and returns the class of
    // the final reply (see GetReply); "QUIT" alone expects the server to
    // close. Without a control connection nothing is sent: replyCode 421,
    // result None. A command whose text holds a carriage return or line
    // feed, or that would not fit the command buffer with its CR LF, is
    // refused: nothing is sent, replyCode -1, replyText empty, result
    // Permanent. Commands are not logged; replies are.
    ReplyClass Command(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The same for a finished command text, such as one typed by the user,
    // sent as it is; it never expects the server to close, not even for
    // "QUIT".
    ReplyClass CommandLine(std::string_view line);

    // Reads lines until the reply is complete and returns its class. A
    // multi-line reply ("123-") ends at a later line that starts with the
    // same code and no '-'. Telnet option requests are refused on the way.
    // Every line is logged; replyText keeps the last one. When the
    // connection ends: None with replyCode 221 if `expectEOF` (waiting for
    // the answer to QUIT), else the peer is lost and the result is
    // Transient with replyCode 421; so it is when break D arrives while the
    // reply is awaited (one that arrived before is dropped). A reply past
    // kReplyLinesMax lines, kReplyBytesMax bytes or the reply time limit
    // counts as a lost connection, logged with the reason: the sockets are
    // closed even before a login completed, and the result is Transient
    // with replyCode 421 (a time-out while `expectEOF` is the expected end).
    ReplyClass GetReply(bool expectEOF);
    ReplyClass GetReply(bool expectEOF, ReplyBudget& budget);

    // --- Data connections -------------------------------------------------
    // Active mode: we listen and announce the address with PORT (EPRT over
    // IPv6) and the server connects to us. Passive mode (`passive`): EPSV,
    // or PASV once EPSV has been refused, and we connect to the control
    // connection's peer on the port the reply names. A server that refuses
    // both gets PORT instead, for the rest of the session (passive is
    // cleared), and the log says so.

    // Prepares the data connection in `dataSocket`: a listening socket that
    // the server accepted (or, after one PORT refusal, the default data
    // port), or a connection under way to the server. True on success.
    [[nodiscard]] bool InitDataConnection(DataFlow flow);
    // Waits for the data connection prepared by InitDataConnection (at most
    // the reply time limit; break C ends it). True when `dataSocket` holds
    // it, non-blocking with urgent data in line. In active mode only a
    // connection from the server's address counts: any other is closed and
    // the wait goes on.
    [[nodiscard]] bool AcceptDataConnection();
    // Shuts down and closes the data connection.
    void CloseDataSocket();
    // The same, and returns the class of the reply read afterwards.
    ReplyClass CloseDataAndReply();
    // Interrupts the server's transfer: Telnet IAC IP, the Synch IAC DM
    // with DM as the only urgent byte, and "ABOR" CR LF as normal data;
    // then at most 10 seconds for an answer (else the connection counts as
    // lost), the rest of the data connection (if open) discarded, and the
    // replies read: the transfer's (one more after a 552) and the one to
    // ABOR. A data connection that keeps delivering for 2 seconds is closed
    // instead.
    void AbortTransfer();

    // --- The end of the connection ------------------------------------------

    // Leaving in an orderly way: marks the session not connected, sends
    // QUIT unless the connection timed out, closes both sockets and clears
    // replyText; nothing is protected any more (tls.control and tls.data).
    void End();
    // After the server went away or refused with 421: when connected, cuts
    // the connection. Leaves replyCode to the caller.
    void Lost();
    // Shuts down and closes both sockets whether or not a login completed,
    // and marks the session not connected (and nothing protected): a server
    // that will not stop talking is not asked for anything more (no QUIT).
    void Cut();
    // Closes the control socket if it is open, without QUIT and without
    // touching any other state (a failed greeting).
    void CloseControl();
    // Sends NOOP. When the answer is 421 (or there is no connection)
    // timedOut is counted up and the result is false.
    [[nodiscard]] bool CheckAlive();

    // --- Why the last connect failed ----------------------------------------
    // Kept for the requester that tells the user: the log has the line
    // already, the requester wants the reason in the server's own words
    // where the server gave one. The first failure since the connect began
    // is the cause; what fails after it follows from it.

    // Logs `logged` (nothing when empty) and keeps `reason` (the logged
    // line when empty) as why the connect failed, unless a cause is known.
    void ConnectFailed(std::string_view logged, std::string_view reason = {});
    // The user broke the connect off: nothing failed that needs telling.
    void ConnectBrokenOff();
    // Forgets the cause; each connect starts with none.
    void ClearConnectFailure() { connectFailure_.reset(); }
    // The reason kept since the last ClearConnectFailure; empty when none,
    // or when the user broke the connect off.
    [[nodiscard]] std::string ConnectFailureReason() const { return connectFailure_.value_or(std::string()); }

    // Start-up values: both sockets closed, not connected, replyCode -1,
    // empty texts, nothing known of the server.
    void Reset();

    Socket controlSocket;    // replies are read and commands sent here
    Socket dataSocket;       // listening data socket, then the accepted one
    bool connected = false;  // a login has completed
    // Code of the last reply: 0 while a line is read and for a malformed
    // reply, -1 after a local failure, 421 without or after losing the
    // connection, 221 when the connection ended as expected after QUIT.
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
    std::string officialHostName;  // resolved name, or the address as typed
    std::string commandLine;       // last command sent, with its CR LF
    // What is known of the server's session: its name as shown, the
    // directory it last reported, the way up that worked, its port and
    // listing format.
    RemoteSession remote;
    ConnectionTls tls;

    // The TLS settings of this connection's handshakes, made on first use
    // and kept (loading the system's trust store takes a while).
    TlsContext& Tls();

private:
    ReplyClass SendCommand(std::string_view text, bool expectEOF);
    ReplyClass RefuseLocally();
    ReplyClass NoConnection();
    std::optional<std::string> connectFailure_;
    std::unique_ptr<TlsContext> tlsContext_;
};

// The digit of a reply class, as scripts and logs count them.
[[nodiscard]] constexpr int ClassDigit(ReplyClass cls) { return static_cast<int>(cls); }

}  // namespace vorlix
