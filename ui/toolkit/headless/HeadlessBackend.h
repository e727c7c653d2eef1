#pragma once
// The in-memory backend selected with VORLIX_UI=headless: windows and
// gadgets exist only as data, requesters never wait (see Headless.h).
namespace vorlix::toolkit {

// Makes the backend available to InitToolkit() under VORLIX_UI=headless.
void RegisterHeadlessBackend();

}  // namespace vorlix::toolkit
