#pragma once
// A one-connection FTP server for tests: it listens on a free loopback port,
// accepts one client, plays a script of byte chunks and records every byte
// the client sends, until the client closes or the script hangs up.
#include <sys/socket.h>

#include <string>
#include <thread>
#include <vector>

namespace vorlix::test {

struct ScriptStep {
    enum Kind { Say, Hear, Pause, Hangup } kind;
    std::string bytes;  // Say: what to send
    int ms = 0;         // Pause: how long
};

// Sends the bytes in one write; a client that has gone ends the script.
ScriptStep Say(std::string bytes);
// Waits until the client has sent one more line (up to a line feed).
ScriptStep Hear();
// Lets time pass, so the next chunk arrives in a separate segment.
ScriptStep Pause(int ms);
// Closes the connection.
ScriptStep Hangup();

class ScriptedServer {
public:
    // Listens on the loopback address of `family` (AF_INET or AF_INET6).
    explicit ScriptedServer(std::vector<ScriptStep> script, int family = AF_INET);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int Port() const { return port_; }
    // A blocking client socket connected to the server, or -1.
    int ConnectClient();
    // Everything the client sent. Waits until the server has finished, so
    // the client must have closed its end (or the script hung up).
    const std::string& Received();

private:
    void Run();
    bool ReadSome(int fd);
    void DrainWithoutWaiting(int fd);

    std::vector<ScriptStep> script_;
    int family_;
    int listenFd_ = -1;
    int port_ = 0;
    std::string received_;
    std::thread thread_;
};

}  // namespace vorlix::test
