#pragma once
// Gadgets and layout groups: a window's contents are described as plain
// data and handed to OpenWindow(); afterwards every gadget is reached by its
// window and id. Labels mark their shortcut letter with "_" ("L_ocal drawer").
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/toolkit/ListView.h"
#include "ui/toolkit/Types.h"

namespace vorlix::toolkit {

enum class GadgetKind {
    Button,         // reports on release
    TextField,      // single line; reports when Return is pressed
    IntegerField,   // whole number; reports when Return is pressed
    Checkbox,       // reports on every change (code: 1 checked, 0 not)
    Chooser,        // drop-down over `choices`; reports the picked index
    TabBar,         // tabs over `choices`; reports the picked index
    DrawerChooser,  // shows a path; its button reports, then OpenGadgetRequester()
    FontChooser,    // shows a font; its button reports, then OpenGadgetRequester()
    Gauge,          // progress gauge: value of maximum, with an optional text
    Toolbar,        // row of `buttons`; reports the button number as code
    ListView,       // rows attached with AttachList(); see ListView.h
    Label,          // static text
    Image,          // static bitmap (`image`)
    Pages,          // the shown page of a paged group (Layout::pagedId); value: its index
};

struct ToolbarButton {
    std::string label;     // shown when non-empty
    std::string name;      // what the button does, for tooltips and screen
                           // readers when no label is shown
    ImageId image = kNoImage;
    ImageId selectedImage = kNoImage;
    int spacing = 0;       // gap in pixels before this button
    bool disabled = false;
};

struct GadgetSpec {
    GadgetKind kind = GadgetKind::Button;
    GadgetId id = -1;
    std::string text;    // button label, field contents, drawer path, label text, gauge text;
                         // a list view's name for screen readers (it shows no label)
    bool disabled = false;
    std::optional<FontSpec> font;  // overrides the group's font
    int minWidthDigits = 0;        // minimum width in widths of the digit "0" of its font

    int maxChars = -1;                 // TextField: characters; -1 = no limit
    bool hiddenTyping = false;         // TextField: echo hidden
    int64_t value = 0;                 // IntegerField, Checkbox (0/1), Chooser/TabBar index, Gauge level
    int64_t minimum = INT32_MIN;       // IntegerField
    int64_t maximum = INT32_MAX;       // IntegerField; Gauge: full level
    std::vector<std::string> choices;  // Chooser, TabBar
    std::string requesterTitle;        // DrawerChooser, FontChooser
    FontSpec fontValue;                // FontChooser
    std::vector<ToolbarButton> buttons;  // Toolbar
    std::vector<ListColumn> columns;   // ListView (at least one)
    bool readOnly = false;             // ListView: rows cannot be selected
    bool multiSelect = false;          // ListView: several rows can be tagged
    // Image; a Label with an id shows it before its text, and is hidden,
    // picture and all, while its text is empty.
    ImageId image = kNoImage;
    // TextField: the window opens with the keyboard here and the text
    // selected, so typing replaces it.
    bool focusSelected = false;
};

// Shorthands for the common gadgets.
GadgetSpec Button(GadgetId id, std::string label);
GadgetSpec TextField(GadgetId id, std::string text, int maxChars);
GadgetSpec IntegerField(GadgetId id, int64_t value, int64_t minimum, int64_t maximum);
GadgetSpec Checkbox(GadgetId id, std::string label, bool checked);
GadgetSpec Chooser(GadgetId id, std::vector<std::string> choices, int selected);
GadgetSpec TabBar(GadgetId id, std::vector<std::string> tabs, int selected);
GadgetSpec DrawerChooser(GadgetId id, std::string path, std::string requesterTitle);
GadgetSpec FontChooser(GadgetId id, FontSpec font, std::string requesterTitle);
GadgetSpec Gauge(GadgetId id, int64_t maximum);
GadgetSpec Toolbar(GadgetId id, std::vector<ToolbarButton> buttons);
GadgetSpec ListView(GadgetId id, std::vector<ListColumn> columns);
GadgetSpec Label(std::string text);
GadgetSpec Image(ImageId image);

enum class Orientation { Vertical, Horizontal };

struct LayoutChild;

// A row or column of children. In a vertical group the children's labels
// are aligned with each other on the left.
struct Layout {
    Orientation orientation = Orientation::Vertical;
    std::string frameLabel;  // a frame with this title around the group; empty: none
    std::optional<FontSpec> font;  // for every gadget inside, unless overridden
    // From 0 up the group is paged, addressed by this id: each child is a
    // page, one shows at a time (page 0 first; SetGadgetValue picks one,
    // GadgetValue tells which), and gadgets on the hidden pages take no input.
    GadgetId pagedId = -1;
    // From 0 up (a vertical group) the children are parted by handles the
    // user drags, addressed by this id (SplitSizes, SetSplitSizes). The
    // children with a weight take what the window gains or loses.
    GadgetId splitId = -1;
    std::vector<LayoutChild> children;
};

struct LayoutChild {
    std::variant<GadgetSpec, Layout> content;
    std::string label;  // shown beside the child ("_Site"); empty: none
    int weight = 0;     // 0 keeps the natural size; above 0 shares the room left
    int minLines = 0;   // minimum height in text lines of the child's font
    // A list view: the height in text lines the window opens with when it
    // fits its contents (0: minLines).
    int preferredLines = 0;
};

LayoutChild Child(GadgetSpec gadget, std::string label = {}, int weight = 0, int minLines = 0);
LayoutChild Child(Layout group, std::string label = {}, int weight = 0);

}  // namespace vorlix::toolkit
