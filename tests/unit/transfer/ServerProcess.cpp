/*
 * Runs an FTP server helper as a child process and reads its port from the first line of its
 * standard output. When the object goes, it stops the child with a chosen signal. RecordingServer
 * and VsftpdServer build the two command lines and return a new object that the caller owns;
 * LoggedCommands reads back what the recording server logged.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

extern char** environ;

namespace vorlix::test {

// The command is taken by value so that argv can point into its own strings for the spawn.
ServerProcess::ServerProcess(std::vector<std::string> command, int stopSignal, bool quiet) : stopSignal_(stopSignal) {
    std::vector<char*> argv;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Unless quiet, the child's standard error stays the test's, so a launcher's reason for
    // failing shows in the output.
    if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char ch = 0;
    while (read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
    close(out[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
}

ServerProcess::~ServerProcess() {
    if (pid_ <= 0) return;
    // The stop signal comes from the factory, SIGKILL or SIGTERM; waitpid then reaps the child.
    kill(pid_, stopSignal_);
    waitpid(pid_, nullptr, 0);
}

ServerProcess* RecordingServer(const std::string& root, const std::string& log,
                               const std::vector<std::string>& options) {
    std::vector<std::string> command = {"/usr/bin/python3", VORLIX_INTEGRATION_DIR "/ftp_script_server.py", root, log};
    command.insert(command.end(), options.begin(), options.end());
    // SIGKILL ends the script at once, and quiet hides its standard error.
    return new ServerProcess(std::move(command), SIGKILL, true);
}

ServerProcess* VsftpdServer(const std::string& workdir, const std::string& root,
                            const std::vector<std::string>& config) {
    // vsftpd runs in a session of its own: the launcher stops it on SIGTERM.
    std::vector<std::string> command = {"/usr/bin/python3", VORLIX_TRANSFER_TEST_DIR "/serve_vsftpd.py",
                                        VORLIX_INTEGRATION_DIR, workdir, root};
    command.insert(command.end(), config.begin(), config.end());
    return new ServerProcess(std::move(command), SIGTERM, false);
}

// Drops the exact "USER u" and "PASS p" lines that the recording server's fixed login produces.
std::vector<std::string> LoggedCommands(const std::string& log) {
    std::vector<std::string> commands;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line != "USER u" && line != "PASS p") commands.push_back(line);
    return commands;
}

}  // namespace vorlix::test
