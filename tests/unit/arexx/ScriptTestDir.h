#pragma once
// A private temporary directory that XDG_RUNTIME_DIR points at while a test
// runs, so every port the test opens lives there and goes away with it.
#include <string>

namespace vorlix::test {

class ScriptTestDir {
public:
    ScriptTestDir();
    ~ScriptTestDir();
    ScriptTestDir(const ScriptTestDir&) = delete;
    ScriptTestDir& operator=(const ScriptTestDir&) = delete;

    const std::string& runtimeDir() const { return root_; }
    // Where the port sockets are: <runtimeDir>/vorlix.
    std::string portDir() const { return root_ + "/vorlix"; }
    std::string portPath(const std::string& name) const { return portDir() + "/" + name; }

private:
    std::string root_;
    std::string savedRuntimeDir_;
    bool hadRuntimeDir_ = false;
};

// A listening socket at `path` standing for another running program; -1 on
// failure.
int ListenAt(const std::string& path);
// A socket file at `path` whose program has gone (nothing listens).
bool MakeStaleSocket(const std::string& path);
// A client connected to the socket at `path`; -1 on failure.
int ConnectTo(const std::string& path);

}  // namespace vorlix::test
