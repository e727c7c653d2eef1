#pragma once
// Fixture for tests that talk to a scripted server over a real loopback
// connection stored as the control socket.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptedServer.h"
#include "ftp/EngineHooks.h"
#include "ftp/FtpConnection.h"
#include "ftp/Hookup.h"
#include "ftp/RemoteSession.h"
#include "ftp/SocketReader.h"
#include "settings/Settings.h"
#include "CapturedLog.h"

namespace vorlix::test {

class ControlConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetConnectionState();
        log_.Clear();
    }

    void TearDown() override {
        CloseSocket(ftpConnection.controlSocket);
        CloseSocket(ftpConnection.dataSocket);
        server_.reset();
        ResetConnectionState();
        remoteSession = RemoteSession{};
        SetEngineHooks({});
        SetReplyTimeoutMs(kReplyTimeoutMs);
        SetConnectTimeoutMs(kConnectTimeoutMs);
    }

    // Starts a server playing `script` and makes the connection to it the
    // control socket.
    void Serve(std::vector<ScriptStep> script) {
        server_ = std::make_unique<ScriptedServer>(std::move(script));
        ftpConnection.controlSocket = server_->ConnectClient();
        ASSERT_GE(ftpConnection.controlSocket, 0);
    }

    // Starts a server playing `script` on the loopback address of `family`
    // and returns its port; the code under test connects to it.
    int Listen(std::vector<ScriptStep> script, int family = AF_INET) {
        server_ = std::make_unique<ScriptedServer>(std::move(script), family);
        return server_->Port();
    }

    // Closes the client end and returns every byte the server received.
    std::string ClientSent() {
        CloseSocket(ftpConnection.controlSocket);
        return server_->Received();
    }

    std::vector<std::string> Logged() const { return log_.Lines(); }

private:
    CapturedLog log_;
    std::unique_ptr<ScriptedServer> server_;
};

}  // namespace vorlix::test
