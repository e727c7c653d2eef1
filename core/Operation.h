#pragma once
// One server operation at a time. A connect, a listing, a transfer batch or
// a remote command runs inside the action that started it, and the windows
// are served from inside its waits; while it runs, nothing else may talk to
// the server or replace the session, the file list or a window, or the
// nested action would pull the connection and the lists from under it.
// The session owns that state here; whatever starts an operation asks it.
#include <utility>

namespace vorlix {

// True while an operation runs.
[[nodiscard]] bool OperationRunning();

// Marks an operation for its lifetime. Scopes nest; the state changes only
// with the outermost one.
class OperationScope {
public:
    OperationScope();
    ~OperationScope();
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;
};

// Told when the first scope opens (true) and when the last one closes
// (false), so the windows can grey what is refused meanwhile.
void SetOperationStateHandler(void (*handler)(bool running));

// False, with the busy line in the log, while an operation runs.
[[nodiscard]] bool MayStartOperation();

// Runs `action` as the one operation, or refuses it while another runs.
// True when it ran.
template <class Action>
bool RunOperation(Action&& action) {
    if (!MayStartOperation()) return false;
    const OperationScope operation;
    std::forward<Action>(action)();
    return true;
}

}  // namespace vorlix
