#pragma once
// The recording pyftpdlib server of the integration tests
// (tests/integration/ftp_script_server.py) for unit tests of the batch
// code: it serves a directory on a free loopback port as user "u" with
// password "p", and logs every command it receives. Killed, and waited
// for, when the object goes.
#include <sys/types.h>

#include <string>
#include <vector>

namespace vorlix::test {

class ScriptServer {
public:
    ScriptServer(const std::string& root, const std::string& log, const std::vector<std::string>& options = {});
    ~ScriptServer();
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    int Port() const { return port_; }
    // The commands received so far, without the login.
    std::vector<std::string> Commands() const;

private:
    std::string log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace vorlix::test
