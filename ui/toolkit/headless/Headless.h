#pragma once
// The headless backend's test interface: queued requester answers, injected
// user input and read-back of what windows show.
//
// A requester never blocks: its text goes to standard error, then it takes
// the oldest queued answer of its kind, or, when none is queued, answers
// with the last button (0, "Cancel") / no file / no font.
//
// Integration tests that drive the real program queue answers through the
// environment variable VORLIX_HEADLESS_ANSWERS, read when the headless
// backend starts: a comma-separated list of
//   N            a requester answered with button number N ("1", "0")
//   text:VALUE   a text requester answered "OK" with VALUE (up to the next comma)
//   file:PATH    a file requester answered with PATH's drawer and name
//   drawer:PATH  a file or drawer requester answered with the drawer PATH
//   nofile       a file or drawer requester cancelled
// e.g. VORLIX_HEADLESS_ANSWERS="1,0,text:abc". Items that fit none of these
// are reported on standard error and skipped.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit/Events.h"
#include "ui/toolkit/Gadgets.h"
#include "ui/toolkit/ListView.h"
#include "ui/toolkit/Menus.h"
#include "ui/toolkit/Types.h"

namespace vorlix::toolkit::headless {

// Answers wait in queues that live apart from the backend, so they may be
// queued before InitToolkit().
// For a text requester, `text` replaces the field's contents (cut at its
// maximum length); without it the starting text is kept.
void QueueRequesterAnswer(int button, std::optional<std::string> text = std::nullopt);
void QueueFileRequestAnswer(std::string drawer, std::vector<std::string> files);
void QueueFileRequestCancel();
void QueueFontRequestAnswer(FontSpec font);
void ClearQueuedAnswers();
// Parses a VORLIX_HEADLESS_ANSWERS text and queues its answers; returns the
// number of items that were skipped.
int QueueAnswersFromText(std::string_view text);

// What a requester showed and what it answered, oldest first.
struct ShownRequester {
    enum class Kind { Choice, Text, File, Font } kind = Kind::Choice;
    std::string title;
    std::string body;
    std::string buttons;
    std::string initial;  // text requester: the field's starting text
    int maxChars = -1;
    bool hiddenTyping = false;
    int answer = 0;  // button number; file and font: 1 picked, 0 cancelled
    size_t defaultPosition = 0;  // choice: the button Return would press, from the left
};
std::vector<ShownRequester> TakeShownRequesters();

// The headless backend has no desktop icon theme: it pretends one with
// exactly these icon names (none at first). Kept across InitToolkit.
void SetThemeIcons(std::vector<std::string> names);

// Stands in for the user of a window with an input loop of its own (a
// modal window): `act` runs each time the program is about to sleep with no
// input queued, and may inspect the windows and inject input. Kept across
// InitToolkit; an empty function removes it.
void SetUserStandIn(std::function<void()> act);

// The font the headless backend says gadgets use when given none.
inline const FontSpec kHeadlessDefaultFont{"Sans", 10};

// Everything below needs the headless backend running.
std::vector<WindowId> OpenWindows();
bool HasGadget(WindowId window, GadgetId gadget);
bool BusyPointer(WindowId window);
// Index of the first visible row of a list view (its scroll position).
int ListTopRow(WindowId window, GadgetId list);
std::vector<ListColumn> ListColumns(WindowId window, GadgetId list);
int VisibleListRows(WindowId window, GadgetId list);
// The menu strip as last set, and the toolbar's buttons as built.
std::vector<MenuEntry> MenuStripEntries(WindowId window);
std::vector<ToolbarButton> ToolbarButtons(WindowId window, GadgetId toolbar);
// The path or "theme:NAME" ("theme:NAME:selected") an image was loaded
// from; empty for no image.
std::string ImageSource(ImageId image);

// User input, queued as the real toolkits would report it.
void InjectEvent(WindowId window, InputEvent event);
void PressCloseGadget(WindowId window);
// Types `text` into a text or integer field (cut at its maximum length)
// and presses Return.
void TypeText(WindowId window, GadgetId field, std::string_view text);
void ClickGadget(WindowId window, GadgetId gadget, int code = 0);
// A click on row `row` of a list view: without `extend` only that row is
// tagged afterwards; with it the row's tag flips (Ctrl-click).
void ClickRow(WindowId window, GadgetId list, int row, bool doubleClick = false, bool extend = false);
// A click on the title of a list view's column (reported when sortable).
void ClickColumnTitle(WindowId window, GadgetId list, int column);
// Applies the check-mark rules of the strip and queues the pick.
void PickMenu(WindowId window, MenuNumber number);
// Hands raw input to the window's hook; returns the hook's answer.
bool InjectRawInput(WindowId window, const RawInput& input);
void DropFiles(WindowId window, std::vector<std::string> files);

// The URL the help window was last asked to show; empty before the first.
std::string ShownHelpPage();

// How often the bell rang since the backend started.
int BeepCount();

}  // namespace vorlix::toolkit::headless
