#pragma once
// What a window-toolkit backend provides. The program is written against
// this interface only; `headless` and `qt` implement it.
#include <poll.h>

#include <memory>
#include <span>

namespace vorlix::toolkit {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;

    // Blocks until one of `fds` is ready (revents filled), an input event is
    // queued, or `timeoutMs` passes (-1: no limit).
    virtual void Sleep(std::span<pollfd> fds, int timeoutMs) = 0;
    // True while input events wait to be fetched.
    virtual bool HasPendingInput() const = 0;
};

// Chooses the backend: VORLIX_UI=headless selects the headless one,
// anything else Qt. Returns false when no backend could be started.
bool InitToolkit(int& argc, char** argv);
void ShutdownToolkit();
Backend& CurrentBackend();
bool ToolkitRunning();
bool IsHeadless();

}  // namespace vorlix::toolkit
