#pragma once
// An FTP server for the batch tests, run as a child process that prints
// its loopback port on its first line of output and serves until it gets
// its stop signal; the object stops it and waits for it when it goes.
//   RecordingServer: the recording pyftpdlib server of the integration
//     tests (tests/integration/ftp_script_server.py), user "u" password
//     "p", logging every command it receives to `log`.
//   VsftpdServer: a private vsftpd (tests/integration/vsftpd_server.py)
//     serving `root` to anonymous users; port 0 where it cannot run (not
//     root, not installed), with the reason on standard error. `config`
//     adds lines to its configuration ("ssl_enable=YES").
#include <sys/types.h>

#include <string>
#include <vector>

namespace vorlix::test {

class ServerProcess {
public:
    // `quiet`: the child's standard error goes to /dev/null.
    ServerProcess(std::vector<std::string> command, int stopSignal, bool quiet);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int stopSignal_;
};

ServerProcess* RecordingServer(const std::string& root, const std::string& log,
                               const std::vector<std::string>& options = {});
ServerProcess* VsftpdServer(const std::string& workdir, const std::string& root,
                            const std::vector<std::string>& config = {});

// The commands a recording server logged, without the login.
std::vector<std::string> LoggedCommands(const std::string& log);

}  // namespace vorlix::test
