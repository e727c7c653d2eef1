/*
 * Starts the recording FTP server script as a python3 child and reads its port from the first line
 * it prints. It also reads back the commands the server logged. The constructor blocks until that
 * line arrives or the child's output ends; the destructor kills and reaps the child.
 */
#include "ScriptServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

extern char** environ;

namespace vorlix::test {

ScriptServer::ScriptServer(const std::string& root, const std::string& log, const std::vector<std::string>& options)
    : log_(log) {
    std::vector<std::string> args = {"/usr/bin/python3", VORLIX_SCRIPT_SERVER, root, log};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    // If the pipe cannot be made, the object keeps pid -1 and port 0.
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // On a failed spawn pid_ is -1. Closing the write end here lets the read below see end of file
    // instead of blocking, so the port stays 0.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // The server prints its port on the first line once it listens.
    std::string line;
    char ch = 0;
    while (read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
    close(out[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
}

ScriptServer::~ScriptServer() {
    // There is nothing to stop when no child was started.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

std::vector<std::string> ScriptServer::Commands() const {
    std::vector<std::string> commands;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);)
        if (line != "USER u" && line != "PASS p") commands.push_back(line);
    return commands;
}

}  // namespace vorlix::test
