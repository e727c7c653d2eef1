#pragma once
// The site configuration window: edits one site, or the name and Hotlist
// flag of a group. The node changes only when the user confirms with "OK".
#include "ui/toolkit/Types.h"

namespace vorlix {

struct SiteNode;

// Gadget ids, as its input events report them.
enum SiteConfigGadget : int {
    GID_SC_NAME = 0,
    GID_SC_ADDRESS = 1,
    GID_SC_PORT = 2,
    GID_SC_REMOTEDIR = 3,
    GID_SC_SAVEDIR = 4,
    GID_SC_LOCALDIR = 5,
    GID_SC_ANONYMOUS = 6,
    GID_SC_LOGIN = 7,
    GID_SC_PASSWORD = 8,
    GID_SC_OS = 9,
    GID_SC_PROXY = 10,
    GID_SC_HOTLIST = 11,
    GID_SC_OK = 12,
    GID_SC_CANCEL = 13,
    GID_SC_AMINET = 14,
    GID_SC_DATAMODE = 15,
    GID_SC_KEYRING_NOTE = 16,  // shown only when no keyring keeps passwords
    GID_SC_ENCRYPTION = 17,
};

// The longest text a field keeps, in characters.
constexpr int kSiteFieldMaxChars = 99;

struct SiteEditResult {
    bool confirmed = false;
    bool hotlistChanged = false;  // the edit flipped the node's HotList flag
};

// Opens the window over `parent` for `node`, runs its input loop until it
// closes and applies a confirmed edit. Meanwhile `parent` shows the busy
// pointer and its input is dropped; the main window is served as usual.
// A site already in the site list keeps its password in the credential
// store: the window shows it, and when the name, address or login name
// change the stored item moves with them. Without a keyring the window
// says under the password field that a password lasts for this run only,
// and a password entered there is logged as kept for the run. Choosing
// implicit TLS moves a port of 21 to 990, and leaving it moves 990 back to
// 21; any other port is the user's and stays. A window that cannot be
// opened counts as cancelled.
SiteEditResult EditSite(SiteNode& node, toolkit::WindowId parent);

// The open window; kNoWindow when none.
toolkit::WindowId SiteConfigWindowId();

}  // namespace vorlix
