// The headless backend's test interface (Headless.h) beyond the answer
// queues: read-back of windows and simulated user input.
#include <charconv>
#include <utility>

#include "ui/toolkit/headless/Headless.h"
#include "ui/toolkit/headless/HeadlessState.h"

namespace vorlix::toolkit::headless {

namespace {

Window* FindWindow(WindowId window) {
    HeadlessBackend* b = Running();
    return b ? b->FindWindow(window) : nullptr;
}

Gadget* FindGadget(WindowId window, GadgetId gadget) {
    HeadlessBackend* b = Running();
    return b ? b->FindGadget(window, gadget) : nullptr;
}

void Queue(WindowId window, InputEvent event) {
    if (Window* w = FindWindow(window)) w->queue.push_back(std::move(event));
}

InputEvent Event(EventClass cls, GadgetId gadget = -1, int code = 0) {
    InputEvent e;
    e.cls = cls;
    e.gadget = gadget;
    e.code = code;
    return e;
}

}  // namespace

std::vector<WindowId> OpenWindows() {
    HeadlessBackend* b = Running();
    return b ? b->WindowIds() : std::vector<WindowId>{};
}

bool HasGadget(WindowId window, GadgetId gadget) { return FindGadget(window, gadget) != nullptr; }

bool BusyPointer(WindowId window) {
    const Window* w = FindWindow(window);
    return w && w->busy;
}

int ListTopRow(WindowId window, GadgetId list) {
    const Gadget* g = FindGadget(window, list);
    return g ? g->topRow : 0;
}

std::vector<ListColumn> ListColumns(WindowId window, GadgetId list) {
    const Gadget* g = FindGadget(window, list);
    return g ? g->columns : std::vector<ListColumn>{};
}

int VisibleListRows(WindowId, GadgetId) { return kVisibleRows; }

void InjectEvent(WindowId window, InputEvent event) { Queue(window, std::move(event)); }

void PressCloseGadget(WindowId window) { Queue(window, Event(EventClass::Close)); }

void TypeText(WindowId window, GadgetId field, std::string_view text) {
    Gadget* g = FindGadget(window, field);
    if (!g || g->spec.disabled) return;
    if (g->spec.kind == GadgetKind::IntegerField) {
        int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) return;
        Running()->SetGadgetValue(window, field, value);
    } else if (g->spec.kind == GadgetKind::TextField) {
        Running()->SetGadgetText(window, field, text);
    } else {
        return;
    }
    Queue(window, Event(EventClass::GadgetUp, field));
}

void ClickGadget(WindowId window, GadgetId gadget, int code) {
    Gadget* g = FindGadget(window, gadget);
    if (!g || g->spec.disabled) return;
    switch (g->spec.kind) {
        case GadgetKind::Checkbox:
        case GadgetKind::Chooser:
        case GadgetKind::TabBar:
            Running()->SetGadgetValue(window, gadget, code);
            break;
        case GadgetKind::Toolbar:
            if (code < 0 || code >= static_cast<int>(g->spec.buttons.size()) || g->spec.buttons[code].disabled)
                return;
            break;
        default:
            break;
    }
    Queue(window, Event(EventClass::GadgetUp, gadget, code));
}

void ClickRow(WindowId window, GadgetId list, int row, bool doubleClick, bool extend) {
    Gadget* g = FindGadget(window, list);
    if (!g || g->spec.disabled || !g->rows || row < 0 || static_cast<size_t>(row) >= g->rows->size()) return;
    RowList& rows = *g->rows;
    const bool selectable = !g->spec.readOnly && !rows[row].readOnly && !rows[row].hidden;
    if (selectable) {
        if (extend && g->spec.multiSelect) {
            rows[row].tagged = !rows[row].tagged;
        } else {
            for (ListRow& r : rows) r.tagged = false;
            rows[row].tagged = true;
        }
    }
    InputEvent e = Event(EventClass::GadgetUp, list, row);
    e.row = row;
    e.doubleClick = doubleClick;
    Queue(window, std::move(e));
}

void PickMenu(WindowId window, MenuNumber number) {
    Window* w = FindWindow(window);
    if (!w) return;
    const auto index = Running()->MenuIndex(*w, number);
    if (!index || w->menu[*index].separator || w->menu[*index].disabled ||
        w->menu[*index].level == MenuLevel::Title)
        return;
    const CheckChanges changes = CheckChangesForPick(w->menu, w->menuNumbers, w->menuChecked, *index);
    for (size_t i : changes.check) w->menuChecked[i] = true;
    for (size_t i : changes.uncheck) w->menuChecked[i] = false;
    InputEvent e = Event(EventClass::MenuPick);
    e.menu = number.menu;
    e.item = number.item;
    e.sub = number.sub;
    Queue(window, std::move(e));
}

bool InjectRawInput(WindowId window, const RawInput& input) {
    Window* w = FindWindow(window);
    return w && w->hook && w->hook(input);
}

void DropFiles(WindowId window, std::vector<std::string> files) {
    InputEvent e = Event(EventClass::DroppedFiles);
    e.files = std::move(files);
    Queue(window, std::move(e));
}

}  // namespace vorlix::toolkit::headless
