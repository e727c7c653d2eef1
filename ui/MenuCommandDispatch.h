#pragma once
// Runs a command of the main window's menus and toolbar, when what it
// needs (ui/MenuCommand.h) is there. The one-operation gate stays with the
// caller.
#include "settings/SiteId.h"
#include "ui/MenuCommand.h"

namespace vorlix {

struct CommandContext {
    // False while a transfer or a connection waits: the window must stay.
    bool allowIconify = true;
    // The site a picked Hotlist entry carries; it may have left the list.
    SiteId hotlistSite;
};

// Runs `command` when its needs are met; true only for "Quit", which the
// caller turns into the quit request.
[[nodiscard]] bool RunMenuCommand(MenuCommand command, const CommandContext& context = {});

}  // namespace vorlix
