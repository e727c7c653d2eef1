/*
 * Implements the ways a control connection ends. End leaves with QUIT, Lost and Cut shut both
 * sockets down, and CheckAlive probes with NOOP. LostConnection passes an idle close to the
 * installed handler, or closes quietly without one.
 */
#include "ftp/ConnectionEnd.h"

#include "ftp/ControlConnection.h"

namespace vorlix {

namespace {
LostConnectionHandler handler = nullptr;
}

void ControlConnection::End() {
    connected = false;
    // Once a NOOP has drawn a 421, the server is taken as gone and no QUIT is sent.
    if (timedOut == 0 && controlSocket.IsOpen()) static_cast<void>(Command("QUIT"));
    CloseControl();
    dataSocket.Close();
    replyText.clear();
    tls.control = tls.data = false;
}

void ControlConnection::Lost() {
    if (!connected) return;
    Cut();
}

void ControlConnection::Cut() {
    controlSocket.ShutDownAndClose();
    dataSocket.ShutDownAndClose();
    connected = false;
    tls.control = tls.data = false;
}

void ControlConnection::CloseControl() { controlSocket.Close(); }

bool ControlConnection::CheckAlive() {
    static_cast<void>(Command("NOOP"));
    // Only 421 means dead; any other reply, even an error, shows the server still answers.
    if (replyCode != 421) return true;
    ++timedOut;
    return false;
}

void SetLostConnectionHandler(LostConnectionHandler installed) { handler = installed; }

void LostConnection(ControlConnection& connection) {
    if (handler != nullptr) {
        handler();
        return;
    }
    connection.connected = false;
    connection.CloseControl();
    connection.dataSocket.Close();
    connection.tls.control = connection.tls.data = false;
}

}  // namespace vorlix
