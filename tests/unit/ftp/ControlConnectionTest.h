#pragma once
// Fixture for tests that talk to a scripted server over a real loopback
// connection stored as the control socket.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptedServer.h"
#include "ftp/EngineHooks.h"
#include "ftp/ControlConnection.h"
#include "ftp/Hookup.h"
#include "ftp/RemoteSession.h"
#include "ftp/Socket.h"
#include "settings/Settings.h"
#include "CapturedLog.h"

namespace vorlix::test {

class ControlConnectionTest : public ::testing::Test {
protected:
    // The engine's tests work on a connection of their own.
    ControlConnectionTest() : connection(own_) {}
    // The session's tests work on the connection the session uses.
    explicit ControlConnectionTest(ControlConnection& used) : connection(used) {}

    void SetUp() override {
        // A shared connection may hold what an earlier test left.
        connection.Reset();
        log_.Clear();
    }

    void TearDown() override {
        // The connection closes its sockets before the server goes.
        connection.Reset();
        server_.reset();
        SetEngineHooks({});
        SetReplyTimeoutMs(kReplyTimeoutMs);
        SetConnectTimeoutMs(kConnectTimeoutMs);
    }

    // Starts a server playing `script` and makes the connection to it the
    // control socket.
    void Serve(std::vector<ScriptStep> script) {
        server_ = std::make_unique<ScriptedServer>(std::move(script));
        connection.controlSocket.Adopt(server_->ConnectClient());
        ASSERT_TRUE(connection.controlSocket.IsOpen());
    }

    // Starts a server playing `script` on the loopback address of `family`
    // and returns its port; the code under test connects to it.
    int Listen(std::vector<ScriptStep> script, int family = AF_INET) {
        server_ = std::make_unique<ScriptedServer>(std::move(script), family);
        return server_->Port();
    }

    // Closes the client end and returns every byte the server received.
    std::string ClientSent() {
        connection.controlSocket.Close();
        return server_->Received();
    }

    std::vector<std::string> Logged() const { return log_.Lines(); }

private:
    ControlConnection own_;

protected:
    // The connection under test.
    ControlConnection& connection;

private:
    CapturedLog log_;
    std::unique_ptr<ScriptedServer> server_;
};

}  // namespace vorlix::test
