#pragma once
// The site list window, in pick mode ("Connect...") or edit mode
// ("Sitelist...").
#include "settings/SiteId.h"
#include "ui/toolkit/Types.h"

namespace vorlix {

// Gadget ids, as its input events report them.
enum SiteListGadget : int {
    GID_SL_LIST = 0,
    GID_SL_CONNECT = 1,
    GID_SL_NEWSITE = 2,
    GID_SL_EDIT = 3,
    GID_SL_REMOVE = 4,
    GID_SL_CLOSE = 5,  // "OK" in edit mode, "Cancel" in pick mode
    GID_SL_UP = 6,
    GID_SL_DOWN = 7,
    GID_SL_TOP = 8,
    GID_SL_BOTTOM = 9,
    GID_SL_NEWGROUP = 10,
    GID_SL_ADDBAR = 11,
};

enum class SiteListMode { Pick, Edit };

// Opens the window over the main window, runs its input loop until it
// closes and returns the chosen site's id (none when the user chose none, or
// the window cannot be opened, or one is open already). The main window is
// served meanwhile. A list that changed leaves hotlistStale raised, so the
// menus are rebuilt once the window has closed.
SiteId OpenSiteList(SiteListMode mode);

// Pick mode: the chosen site, or none when the user cancelled.
SiteId PickSiteFromList();
// Edit mode: the user works on the site list until the window closes.
void EditSiteList();
// The site configuration window for `entry`, if it is still in the site
// list and no site list window is open; true when the user confirmed.
bool EditListedSite(SiteId entry);

// The open window; kNoWindow when none.
toolkit::WindowId SiteListWindowId();

}  // namespace vorlix
