// Linked into test programs that open the toolkit under VORLIX_UI=headless:
// the program's entry point registers the backends, tests have this instead.
#include <cstdlib>

#include "ui/toolkit/headless/HeadlessBackend.h"

namespace {

const bool registered = [] {
    vorlix::toolkit::RegisterHeadlessBackend();
    setenv("VORLIX_UI", "headless", 1);
    return true;
}();

}  // namespace
