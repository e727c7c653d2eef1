/*
 * Runs FTP over TLS on a ControlConnection. StartControlTls makes the handshake on the control
 * socket and hands the certificate to TrustPeer. NegotiateControlTls first sends AUTH TLS for
 * explicit TLS. ProtectDataConnections sends PBSZ and PROT after the login, and StartDataTls makes
 * each data connection's handshake, resuming the control session. State passes through c.tls:
 * StartControlTls sets peer and control, PROT sets data, and StartDataTls compares data
 * certificates with the stored peer, so the control handshake must come first.
 */
#include "ftp/SecureConnection.h"

#include <string>

#include "ftp/ControlConnection.h"
#include "ftp/EngineHooks.h"
#include "ftp/ReplyTextAfter.h"
#include "ftp/TlsHandshake.h"
#include "ftp/TlsLayer.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "platform/LogLine.h"
#include "settings/SiteNode.h"
#include "settings/TrustedCertificates.h"

namespace vorlix {

namespace {

std::string HandshakeFailure(const TlsHandshakeResult& result) {
    if (result.status == TlsHandshakeStatus::TimedOut) return GetString(MSG_CONNECTION_TIMED_OUT);
    return result.error;
}

// Decides on the certificate the handshake reported; the catalog entry of
// the log line that says how it came to be trusted, or null when the user
// would not trust it.
const CatalogEntry* TrustPeer(ControlConnection& c, const TlsPeer& peer) {
    const std::string& trusted = c.tls.trustedFingerprint;
    const bool knownByFingerprint = SameFingerprint(trusted, peer.fingerprint);
    // A verified certificate goes on unless the user trusted a different fingerprint before; an
    // empty trusted fingerprint counts as no earlier choice.
    if (peer.verified && (trusted.empty() || knownByFingerprint)) return &MSG_TLS_VERIFIED;
    // An unverified certificate still passes when its fingerprint matches the trusted one.
    if (knownByFingerprint) return &MSG_TLS_TRUSTED_BY_FINGERPRINT;

    // Logged before asking, so that quiet mode leaves the fingerprint a
    // user can put into the settings file.
    const bool changed = !trusted.empty();
    // A trusted fingerprint that no longer matches gives the changed reason instead of the
    // verifier's error.
    const std::string why = changed ? GetString(MSG_TLS_REASON_CHANGED) : peer.verifyError;
    LogLine(changed ? FormatText(GetString(MSG_TLS_CERT_CHANGED), peer.fingerprint.c_str())
                    : FormatText(GetString(MSG_TLS_CERT_NOT_TRUSTED), why.c_str(), peer.fingerprint.c_str()));
    switch (AskTrust(peer, c.tls.host, why)) {
        case TrustAnswer::Always:
            // Keeps the fingerprint and sets trustStored, so the next check passes it by
            // fingerprint without asking.
            c.tls.trustedFingerprint = peer.fingerprint;
            c.tls.trustStored = true;
            return &MSG_TLS_TRUSTED_BY_FINGERPRINT;
        case TrustAnswer::Once:
            return &MSG_TLS_ACCEPTED_ONCE;
        case TrustAnswer::Cancel:
            break;
    }
    return nullptr;
}

}  // namespace

ConnectResult StartControlTls(ControlConnection& c) {
    const TlsHandshakeResult result = StartTls(c.controlSocket, c.Tls(), c.tls.host);
    switch (result.status) {
        case TlsHandshakeStatus::Done:
            break;
        case TlsHandshakeStatus::Failed:
        case TlsHandshakeStatus::TimedOut:
            c.ConnectFailed(FormatText(GetString(MSG_TLS_HANDSHAKE_FAILED), HandshakeFailure(result).c_str()));
            c.Cut();
            return ConnectResult::Failed;
        case TlsHandshakeStatus::Broken:
            c.ConnectBrokenOff();
            c.Cut();
            return ConnectResult::Failed;
        case TlsHandshakeStatus::Cancelled:
            c.Cut();
            return ConnectResult::Cancelled;
    }
    // Stored before the trust check; StartDataTls compares each data connection's certificate with
    // it.
    c.tls.peer = result.peer;
    const CatalogEntry* how = TrustPeer(c, result.peer);
    if (how == nullptr) {
        c.ConnectFailed(GetString(MSG_TLS_CERT_REFUSED));
        c.Cut();
        return ConnectResult::Failed;
    }
    // Set only once the certificate is trusted; ProtectDataConnections sends PROT only when this
    // is true.
    c.tls.control = true;
    LogLine(FormatText(GetString(*how), result.peer.protocol.c_str(), result.peer.cipher.c_str()));
    return ConnectResult::Ok;
}

ConnectResult NegotiateControlTls(ControlConnection& c) {
    // Other encryption values mean implicit TLS or plain FTP, which need no AUTH.
    if (c.tls.encryption != ENCRYPTION_WHEN_OFFERED && c.tls.encryption != ENCRYPTION_REQUIRED)
        return ConnectResult::Ok;
    if (!c.controlSocket.IsOpen()) return ConnectResult::Ok;
    static_cast<void>(c.Command("AUTH TLS"));
    // 234 is the server's acceptance of AUTH TLS.
    if (c.replyCode == 234) return StartControlTls(c);
    // With 421 or a closed socket no login can follow, whatever the setting, so the connection is
    // cut; a refusal under ENCRYPTION_REQUIRED below is ended with End instead.
    if (c.replyCode == 421 || !c.controlSocket.IsOpen()) {
        c.ConnectFailed(GetString(MSG_SERVICE_NOT_AVAILABLE), LastReplyLine(c));
        c.Cut();
        return ConnectResult::Failed;
    }
    if (c.tls.encryption == ENCRYPTION_REQUIRED) {
        c.ConnectFailed(GetString(MSG_TLS_NOT_OFFERED_REFUSED), LastReplyLine(c));
        c.End();
        return ConnectResult::Failed;
    }
    LogLine(GetString(MSG_TLS_NOT_OFFERED_PLAIN));
    return ConnectResult::Ok;
}

bool ProtectDataConnections(ControlConnection& c) {
    // Cleared first, so a plain connection or a failure never keeps an earlier true.
    c.tls.data = false;
    if (!c.tls.control) return true;
    // The reply to PBSZ is ignored; only PROT P decides.
    static_cast<void>(c.Command("PBSZ 0"));
    if (c.Command("PROT P") == ReplyClass::Complete) {
        c.tls.data = true;
        return true;
    }
    // A refusal is accepted only when encryption is optional and the server is still there; 421 or
    // a closed socket fails even then.
    if (c.tls.encryption == ENCRYPTION_WHEN_OFFERED && c.controlSocket.IsOpen() && c.replyCode != 421) {
        LogLine(GetString(MSG_TLS_DATA_CLEAR));
        return true;
    }
    c.ConnectFailed(GetString(MSG_TLS_DATA_REFUSED), LastReplyLine(c));
    EndSession(c);
    return false;
}

bool StartDataTls(ControlConnection& c) {
    const auto* control = dynamic_cast<const TlsLayer*>(c.controlSocket.Layer());
    // Offering the control connection's TLS session lets the server resume it; without a control
    // layer none is offered.
    const TlsHandshakeResult result =
        StartTls(c.dataSocket, c.Tls(), c.tls.host, control != nullptr ? control->Session() : nullptr);
    std::string failure;
    if (result.status != TlsHandshakeStatus::Done)
        failure = HandshakeFailure(result);
    else if (!result.peer.resumed && !SameFingerprint(result.peer.fingerprint, c.tls.peer.fingerprint))
        // Anyone who reaches the data port first would otherwise be
        // trusted with the file.
        failure = GetString(MSG_TLS_REASON_CHANGED);
    if (!failure.empty()) {
        // A cancel or a broken connection fails without a TLS log line.
        if (result.status != TlsHandshakeStatus::Cancelled && result.status != TlsHandshakeStatus::Broken)
            LogLine(FormatText(GetString(MSG_TLS_DATA_FAILED), failure.c_str()));
        return false;
    }
    result.layer->AcceptEndWithoutCloseNotify();
    return true;
}

}  // namespace vorlix
