/*
 * Builds GadgetSpec and LayoutChild values for the common gadgets. Each shorthand starts from a
 * spec holding only kind and id, fills the few fields its kind reads, and leaves the rest at
 * GadgetSpec's defaults. Values are taken as given, neither checked nor clamped here.
 */
#include "ui/toolkit/Gadgets.h"

#include <utility>

namespace vorlix::toolkit {

namespace {
GadgetSpec Make(GadgetKind kind, GadgetId id) {
    GadgetSpec g;
    g.kind = kind;
    g.id = id;
    return g;
}
}  // namespace

GadgetSpec Button(GadgetId id, std::string label) {
    GadgetSpec g = Make(GadgetKind::Button, id);
    g.text = std::move(label);
    return g;
}

GadgetSpec TextField(GadgetId id, std::string text, int maxChars) {
    GadgetSpec g = Make(GadgetKind::TextField, id);
    g.text = std::move(text);
    g.maxChars = maxChars;
    return g;
}

GadgetSpec IntegerField(GadgetId id, int64_t value, int64_t minimum, int64_t maximum) {
    GadgetSpec g = Make(GadgetKind::IntegerField, id);
    g.value = value;
    g.minimum = minimum;
    g.maximum = maximum;
    return g;
}

GadgetSpec Checkbox(GadgetId id, std::string label, bool checked) {
    GadgetSpec g = Make(GadgetKind::Checkbox, id);
    g.text = std::move(label);
    g.value = checked ? 1 : 0;
    return g;
}

GadgetSpec Chooser(GadgetId id, std::vector<std::string> choices, int selected) {
    GadgetSpec g = Make(GadgetKind::Chooser, id);
    g.choices = std::move(choices);
    g.value = selected;
    return g;
}

GadgetSpec TabBar(GadgetId id, std::vector<std::string> tabs, int selected) {
    GadgetSpec g = Make(GadgetKind::TabBar, id);
    g.choices = std::move(tabs);
    g.value = selected;
    return g;
}

GadgetSpec DrawerChooser(GadgetId id, std::string path, std::string requesterTitle) {
    GadgetSpec g = Make(GadgetKind::DrawerChooser, id);
    g.text = std::move(path);
    g.requesterTitle = std::move(requesterTitle);
    return g;
}

GadgetSpec FontChooser(GadgetId id, FontSpec font, std::string requesterTitle) {
    GadgetSpec g = Make(GadgetKind::FontChooser, id);
    g.fontValue = std::move(font);
    g.requesterTitle = std::move(requesterTitle);
    return g;
}

GadgetSpec Gauge(GadgetId id, int64_t maximum) {
    GadgetSpec g = Make(GadgetKind::Gauge, id);
    // The level counts from 0 up to maximum and starts at the default value 0.
    g.minimum = 0;
    g.maximum = maximum;
    return g;
}

GadgetSpec Toolbar(GadgetId id, std::vector<ToolbarButton> buttons) {
    GadgetSpec g = Make(GadgetKind::Toolbar, id);
    g.buttons = std::move(buttons);
    return g;
}

GadgetSpec ListView(GadgetId id, std::vector<ListColumn> columns) {
    GadgetSpec g = Make(GadgetKind::ListView, id);
    g.columns = std::move(columns);
    // An empty column list gets one default column, since a list view needs at least one.
    if (g.columns.empty()) g.columns.emplace_back();
    return g;
}

GadgetSpec Label(std::string text) {
    // Made with id -1, so this label lacks what GadgetSpec gives a label with an id: its image
    // before the text and hiding while the text is empty.
    GadgetSpec g = Make(GadgetKind::Label, -1);
    g.text = std::move(text);
    return g;
}

GadgetSpec Image(ImageId image) {
    // An image gadget carries only its ImageId, with id -1 as well.
    GadgetSpec g = Make(GadgetKind::Image, -1);
    g.image = image;
    return g;
}

LayoutChild Child(GadgetSpec gadget, std::string label, int weight, int minLines) {
    LayoutChild c;
    c.content = std::move(gadget);
    c.label = std::move(label);
    c.weight = weight;
    c.minLines = minLines;
    return c;
}

// A group child takes no minLines, so it stays 0; preferredLines stays 0 in both overloads.
LayoutChild Child(Layout group, std::string label, int weight) {
    LayoutChild c;
    c.content = std::move(group);
    c.label = std::move(label);
    c.weight = weight;
    return c;
}

}  // namespace vorlix::toolkit
