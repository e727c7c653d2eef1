/*
 * Builds and resets a ControlConnection and creates its TLS context on first use. It records the
 * first connect failure in connectFailure_, which the header's inline methods read and clear.
 */
#include "ftp/ControlConnection.h"

#include "ftp/TlsContext.h"
#include "platform/LogLine.h"

namespace vorlix {

ControlConnection::ControlConnection() = default;
ControlConnection::~ControlConnection() = default;

TlsContext& ControlConnection::Tls() {
    // Reset leaves this pointer alone, so the context is made once and kept across connects.
    if (!tlsContext_) tlsContext_ = std::make_unique<TlsContext>();
    return *tlsContext_;
}

void ControlConnection::Reset() {
    controlSocket.Close();
    dataSocket.Close();
    connected = false;
    replyCode = -1;
    replyText.clear();
    commandPending = false;
    currentType = TYPE_NONE;
    timedOut = 0;
    usePort = -1;
    passive = false;
    epsvRefused = false;
    localControlAddress = {};
    officialHostName.clear();
    commandLine.clear();
    connectFailure_.reset();
    remote = {};
    tls = {};
}

void ControlConnection::ConnectFailed(std::string_view logged, std::string_view reason) {
    if (!logged.empty()) LogLine(logged);
    if (!connectFailure_) connectFailure_.emplace(reason.empty() ? logged : reason);
}

void ControlConnection::ConnectBrokenOff() {
    // An empty string marks a break-off: later failures are not kept, and the reason reads empty.
    if (!connectFailure_) connectFailure_.emplace();
}

}  // namespace vorlix
