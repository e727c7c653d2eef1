#pragma once
// The session asks Aminet mode for a site's index (sites with the ADT flag)
// and for the message of the day through these hooks, which the program
// installs with the session's other hooks (InstallSessionHooks). Without
// them an ADT site is listed as a plain directory and no message of the
// day is shown.
#include <memory>

#include "listing/DirList.h"

namespace vorlix {

class ControlConnection;

struct AminetHooks {
    // Reads the index of recent uploads of the site `connection` is logged
    // in to; null when none came back.
    std::unique_ptr<DirList> (*readIndex)(ControlConnection& connection) = nullptr;
    // Decides whether the message of the day is fetched and shown.
    void (*showMotd)() = nullptr;
};

void SetAminetHooks(const AminetHooks& hooks);
const AminetHooks& InstalledAminetHooks();

}  // namespace vorlix
