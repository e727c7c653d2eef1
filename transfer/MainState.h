#pragma once
// The main window's state, which enables its parts. The window is the UI's,
// but a batch sets the state when it untags rows (BatchHooks), and the
// Aminet filter says which state to take, so the type lives down here.
#include <cstdint>

namespace vorlix {

enum class [[nodiscard]] MainState : int8_t {
    Unset = -1,  // before the first SetMainWindowState of a newly built window
    NotConnected = 0,
    Connected = 1,   // connected with nothing tagged
    RowsTagged = 2,  // connected with rows tagged
};

}  // namespace vorlix
