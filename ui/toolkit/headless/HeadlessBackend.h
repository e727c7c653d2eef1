#pragma once
// The in-memory backend selected with VORLIX_UI=headless: windows and
// gadgets exist only as data, requesters never wait (see Headless.h).
#include <memory>

#include "ui/toolkit/Backend.h"

namespace vorlix::toolkit {

std::unique_ptr<Backend> CreateHeadlessBackend();

}  // namespace vorlix::toolkit
