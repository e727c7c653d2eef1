/*
 * Keeps one process-wide set of engine hooks. Each wrapper calls its hook when one is installed
 * and otherwise falls back: no serving, no password, ending the connection directly, nothing
 * shown, the log, or Cancel.
 */
#include "ftp/EngineHooks.h"

#include "ftp/ControlConnection.h"
#include "platform/LogLine.h"

namespace vorlix {

namespace {
EngineHooks hooks;
}

EngineHooks SetEngineHooks(const EngineHooks& installed) {
    // The old set is copied before it is overwritten, so a caller can reinstall it later by
    // passing it back.
    const EngineHooks previous = hooks;
    hooks = installed;
    return previous;
}

bool ServeOperationWait(uint32_t signals) { return hooks.serveWait != nullptr && hooks.serveWait(signals); }

std::optional<std::string> AskPassword(std::string_view user) {
    if (hooks.askPassword == nullptr) return std::nullopt;
    return hooks.askPassword(user);
}

void EndSession(ControlConnection& connection) {
    if (hooks.endSession != nullptr)
        hooks.endSession();
    else
        connection.End();
}

void ShowSession() {
    if (hooks.showSession != nullptr) hooks.showSession();
}

void ReportError(std::string_view text) {
    if (hooks.reportError != nullptr)
        hooks.reportError(text);
    else
        LogLine(text);
}

TrustAnswer AskTrust(const TlsPeer& peer, std::string_view host, std::string_view why) {
    // Without a trust hook every unverified certificate is refused, so the login does not go
    // ahead.
    if (hooks.askTrust == nullptr) return TrustAnswer::Cancel;
    return hooks.askTrust(peer, host, why);
}

}  // namespace vorlix
