#pragma once
// Windows and the gadgets inside them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit/Gadgets.h"
#include "ui/toolkit/Types.h"

namespace vorlix::toolkit {

struct WindowSpec {
    std::string title;
    std::string screen;       // screen (monitor) name; empty or unknown: the primary one
    Geometry geometry;        // a width or height of 0 lets the contents decide
    bool closeGadget = true;
    bool iconifyGadget = false;
    bool acceptDrops = false;  // dropped files arrive as DroppedFiles events
    bool modal = false;        // blocks input to the other windows while open
    bool iconified = false;    // created behind its icon instead of shown
    // Centred over this window, on its screen (`screen` and the geometry's
    // position are then not used), and kept above it; sized to its
    // contents unless the geometry gives a size.
    WindowId centreOver = kNoWindow;
    Layout layout;
};

// Builds and shows a window; kNoWindow when it cannot be made.
WindowId OpenWindow(const WindowSpec& spec);
// Closes and frees the window with its gadgets, menus and queued events.
void CloseWindow(WindowId window);
bool WindowExists(WindowId window);

void SetWindowTitle(WindowId window, std::string_view title);
std::string WindowTitle(WindowId window);
// Position and size as the program stores them; false when not shown.
bool WindowGeometry(WindowId window, Geometry& out);
void SetBusyPointer(WindowId window, bool busy);
// Iconify hides the window behind an icon (the program then treats it as
// absent); both return false when the change did not happen.
bool IconifyWindow(WindowId window);
bool UniconifyWindow(WindowId window);
bool WindowIconified(WindowId window);
void WindowToFront(WindowId window);

// Gadgets. Every call names a gadget that exists; others are ignored and
// the getters return empty values.
void SetGadgetDisabled(WindowId window, GadgetId gadget, bool disabled);
bool GadgetDisabled(WindowId window, GadgetId gadget);
// Text of a field, drawer path, button or label text, gauge text.
void SetGadgetText(WindowId window, GadgetId gadget, std::string_view text);
std::string GadgetText(WindowId window, GadgetId gadget);
// Number of an integer field, checkbox (0/1), chooser or tab index, gauge level.
void SetGadgetValue(WindowId window, GadgetId gadget, int64_t value);
int64_t GadgetValue(WindowId window, GadgetId gadget);
void SetGaugeMaximum(WindowId window, GadgetId gadget, int64_t maximum);
void SetChooserChoices(WindowId window, GadgetId gadget, const std::vector<std::string>& choices);
void SetGadgetFont(WindowId window, GadgetId gadget, const FontSpec& font);  // FontChooser value
FontSpec GadgetFont(WindowId window, GadgetId gadget);
// The font of gadgets that are given none (the desktop's), by name and
// size; empty without a running toolkit.
FontSpec DefaultFont();
void SetToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button, bool disabled);
bool ToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button);
// The heights of the children of a split group (Layout::splitId), first
// to last; empty when the window has none or is not shown yet.
std::vector<int> SplitSizes(WindowId window, GadgetId split);
// Gives the children of a split group these heights; the first child takes
// whatever the window has more or less than their sum.
void SetSplitSizes(WindowId window, GadgetId split, const std::vector<int>& sizes);
// Opens the requester of a DrawerChooser or FontChooser over its window;
// true when the user picked something (the gadget then shows it).
bool OpenGadgetRequester(WindowId window, GadgetId gadget);

}  // namespace vorlix::toolkit
