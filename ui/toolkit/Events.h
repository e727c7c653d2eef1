#pragma once
// Input events: every window has a queue, filled by the backend as the user
// acts, emptied by the program one event at a time. The one wait reports
// SIG_WINDOW while any queue holds events.
#include <functional>
#include <string>
#include <vector>

#include "ui/toolkit/Types.h"

namespace vorlix::toolkit {

enum class EventClass {
    Close,         // the close gadget; the window stays until CloseWindow()
    GadgetUp,      // a gadget was released: `gadget`, `code`, list fields
    MenuPick,      // `menu`, `item`, `sub` (-1 when the item has no sub-items)
    Iconify,       // the user asked to iconify (minimise) the window
    Uniconify,     // the user opened the iconified window again
    DroppedFiles,  // `files` (full paths) were dropped on the window
};

constexpr int kNoSub = -1;

struct InputEvent {
    EventClass cls = EventClass::Close;
    GadgetId gadget = -1;
    int code = 0;  // checkbox state, chooser/tab index, toolbar button, list row
    // List views: the clicked row (index into the attached list) and whether
    // this release completes a double-click.
    int row = -1;
    bool doubleClick = false;
    // List views: the title of this sortable column was clicked (-1: none).
    int column = -1;
    int menu = -1, item = -1, sub = kNoSub;
    std::vector<std::string> files;
};

// Takes the oldest event of `window`; false when none is queued.
bool NextEvent(WindowId window, InputEvent& out);
// Queues `event` for `window` as if the user had caused it. A raw-input
// hook that answers a key with a window's own action (Escape closing it)
// ends the program's wait this way.
void PostEvent(WindowId window, InputEvent event);
// Posts what the window's close gadget reports.
void PostCloseEvent(WindowId window);

// Raw input seen before the toolkit acts on it (keys that scroll lists,
// Help, the mouse wheel). Keys not named here go to the toolkit directly.
enum class RawKey {
    None, PageUp, PageDown, CursorUp, CursorDown, CursorLeft, CursorRight, Home, End, Help, Return, Escape,
    Space, Backspace, Delete, F2, F5, LetterA
};
struct RawInput {
    RawKey key = RawKey::None;  // a key went down
    bool ctrl = false;          // key: with Control held
    bool alt = false;           // key: with Alt held
    bool inTextField = false;   // key: typed into a field that edits text
    GadgetId focused = -1;      // key: the gadget with the keyboard focus (-1: none)
    int wheelNotches = 0;       // wheel: negative up, positive down
    GadgetId underPointer = -1; // wheel: the gadget the pointer is over
};
// Returns true when it handled the input (the toolkit then ignores it).
using RawInputHook = std::function<bool(const RawInput&)>;
void SetRawInputHook(WindowId window, RawInputHook hook);

}  // namespace vorlix::toolkit
