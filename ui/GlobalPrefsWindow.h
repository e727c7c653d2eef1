#pragma once
// The global preferences window: five pages of gadgets over the settings.
// OK takes the changes over; when one of them shapes the main window, the
// main window is closed and opened again so that it shows.
#include "ui/toolkit/Types.h"

namespace vorlix {

// Gadget ids, as its input events report them.
enum GlobalPrefsGadget : int {
    GID_GP_TABS = 0,
    GID_GP_PAGES = 1,  // the paged group under the tabs
    GID_GP_ANONYMOUS_PW = 2,
    GID_GP_VIEW_COMMAND = 3,
    GID_GP_LOCAL_DIR = 4,
    GID_GP_BUFFER_SIZE = 5,
    GID_GP_CACHE_SIZE = 6,
    GID_GP_DELETE_FILES = 7,
    GID_GP_NO_PREFS_WARNING = 8,
    GID_GP_IGNORE_CASE = 9,
    GID_GP_BEEP = 10,
    GID_GP_PASSIVE = 11,
    GID_GP_HIDE_DRAWERS = 12,
    GID_GP_PRESERVE_PATH = 13,
    GID_GP_SHOW_MOTD = 14,
    GID_GP_GET_README = 15,
    GID_GP_DEFAULT_SCREEN = 16,
    GID_GP_PUBSCREEN = 17,
    GID_GP_SYSTEM_FONTS = 18,
    GID_GP_FONT = 19,
    GID_GP_LIST_FONT = 20,
    GID_GP_TOOLBAR_GRAPHICS = 21,
    GID_GP_TOOLBAR_TEXT = 22,
    GID_GP_PROXY_HOST = 23,
    GID_GP_PROXY_PORT = 24,
    GID_GP_DEFAULT_PROXY = 25,
    GID_GP_SHOW_LOG = 26,
    GID_GP_LOG_LINES = 27,
    GID_GP_OK = 28,
    GID_GP_CANCEL = 29,
};

// The pages, in the order of the tabs.
enum GlobalPrefsPage : int {
    PREFS_PAGE_GENERAL = 0,
    PREFS_PAGE_AMINET = 1,
    PREFS_PAGE_DISPLAY = 2,
    PREFS_PAGE_PROXY = 3,
    PREFS_PAGE_LOG = 4,
};

// Opens the window over the main window, always on the General page, and
// runs its input loop until it closes; the main window is served meanwhile
// (without iconifying) under the busy pointer. OK applies the changes;
// Cancel, Esc and the close gadget keep the settings. False only when the
// window cannot be opened (or one is open already).
bool OpenGlobalPrefs();

// OK's action while the window is open: every gadget is read back into the
// settings; a change raises settingsChanged, and reopenMainWindow when it
// is one the main window reads only when it is built.
void ApplyGlobalPrefs();

// Raised by OK when the main window must be built again; cleared when the
// window opens.
extern bool reopenMainWindow;

// The open window; kNoWindow when none.
toolkit::WindowId GlobalPrefsWindowId();

}  // namespace vorlix
