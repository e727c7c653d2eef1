#pragma once
// What the protocol engine needs from the layers above it while it
// connects and changes directories: windows to keep serving, a password to
// ask for, a session to end, names to show and errors to report. The
// session layer installs them; every hook may be left out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

class ControlConnection;
struct TlsPeer;

// The user's answer about a server certificate that is not trusted.
enum class TrustAnswer : uint8_t {
    Cancel,  // no login: the connection ends
    Once,    // this connection only
    Always,  // and remember its fingerprint
};

struct EngineHooks {
    // A wait of the engine (a connect, a reply, data) woke for input
    // (`signals`, some of kOperationInputSignals): serve the windows, the
    // help viewer and the desktop's messages. True when the user asked to
    // end the operation ("Abort", "Abort transfer", "Quit"). Without it an
    // operation cannot be ended from a window.
    bool (*serveWait)(uint32_t signals) = nullptr;
    // The password for `user`, asked over the connect window; none when
    // cancelled or when no requester may wait for the user (quiet mode).
    // Without it the password stays unknown.
    std::optional<std::string> (*askPassword)(std::string_view user) = nullptr;
    // A refused login ends the session (the session's Disconnect). Without
    // it: ControlConnection::End.
    void (*endSession)() = nullptr;
    // siteName or remoteDir of the connection's remote record changed. Without it: nothing.
    void (*showSession)() = nullptr;
    // A remote command was refused: tell the user (an error requester).
    // Without it the text goes to the log.
    void (*reportError)(std::string_view text) = nullptr;
    // The certificate of `host` is not verified or not the one trusted
    // before (`why` says which): ask the user whether to go on. Without it,
    // and whenever no requester may wait for the user, Cancel.
    TrustAnswer (*askTrust)(const TlsPeer& peer, std::string_view host, std::string_view why) = nullptr;
};

// Replaces every hook at once; returns the hooks in force before.
EngineHooks SetEngineHooks(const EngineHooks& hooks);

// Calls the hooks, or does what their absence means.
bool ServeOperationWait(uint32_t signals);
std::optional<std::string> AskPassword(std::string_view user);
void EndSession(ControlConnection& connection);
void ShowSession();
void ReportError(std::string_view text);
TrustAnswer AskTrust(const TlsPeer& peer, std::string_view host, std::string_view why);

}  // namespace vorlix
