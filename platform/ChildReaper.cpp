#include "platform/ChildReaper.h"

#include <sys/wait.h>

#include <algorithm>
#include <vector>

#include "platform/BreakSignals.h"

namespace vorlix {

namespace {
std::vector<pid_t> adopted;
}  // namespace

void AdoptChild(pid_t pid) { adopted.push_back(pid); }

void ReapAdoptedChildren() {
    std::erase_if(adopted, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void ReapIfAChildEnded() {
    // Taken before the look: a child that ends meanwhile raises it again.
    if (TakeChildEnded()) ReapAdoptedChildren();
}

}  // namespace vorlix
