// The headless backend's test interface (Headless.h) beyond the answer
// queues: read-back of windows and simulated user input.
#include <utility>

#include "ui/toolkit/headless/Headless.h"
#include "ui/toolkit/headless/HeadlessState.h"

namespace vorlix::toolkit::headless {

namespace {

// Null when the headless backend is not running or the window is not open, so every helper below
// does nothing in either case.
Window* FindWindow(WindowId window) {
    HeadlessBackend* b = Running();
    return b ? b->FindWindow(window) : nullptr;
}

// The shared state of a window: its gadgets and input queue.
WindowState* State(WindowId window) {
    // This is the toolkit's shared gadget and event state, while FindWindow gives the backend's
    // own drawing data.
    HeadlessBackend* b = Running();
    return b ? b->Windows().Find(window) : nullptr;
}

void Queue(WindowId window, InputEvent event) {
    if (WindowState* w = State(window)) w->Queue(std::move(event));
}

InputEvent Event(EventClass cls) {
    // The other fields keep InputEvent's defaults.
    InputEvent e;
    e.cls = cls;
    return e;
}

}  // namespace

std::vector<WindowId> OpenWindows() {
    HeadlessBackend* b = Running();
    return b ? b->Windows().Ids() : std::vector<WindowId>{};
}

bool HasGadget(WindowId window, GadgetId gadget) {
    const WindowState* w = State(window);
    return w && w->Find(gadget);
}

std::string ShownHelpPage() {
    const HeadlessBackend* b = Running();
    return b ? b->HelpPage() : std::string();
}

int BeepCount() {
    const HeadlessBackend* b = Running();
    return b ? b->Beeps() : 0;
}

bool BusyPointer(WindowId window) {
    const Window* w = FindWindow(window);
    return w && w->busy;
}

int ListTopRow(WindowId window, GadgetId list) {
    HeadlessBackend* b = Running();
    // Reads through the backend's TopRow, which also stores the clamped value.
    return b ? b->TopRow(window, list) : 0;
}

std::vector<ListColumn> ListColumns(WindowId window, GadgetId list) {
    WindowState* w = State(window);
    const ListModel* model = w ? w->FindList(list) : nullptr;
    return model ? model->Columns() : std::vector<ListColumn>{};
}

// Always 20, whatever the window or list.
int VisibleListRows(WindowId, GadgetId) { return kVisibleRows; }

std::vector<MenuEntry> MenuStripEntries(WindowId window) {
    const Window* w = FindWindow(window);
    return w ? w->menu : std::vector<MenuEntry>{};
}

std::vector<ToolbarButton> ToolbarButtons(WindowId window, GadgetId toolbar) {
    const WindowState* w = State(window);
    const GadgetState* g = w ? w->Find(toolbar) : nullptr;
    // These are the buttons from the gadget's spec.
    return g ? g->Spec().buttons : std::vector<ToolbarButton>{};
}

std::string ImageSource(ImageId image) {
    HeadlessBackend* b = Running();
    return b ? b->ImageSource(image) : std::string();
}

void InjectEvent(WindowId window, InputEvent event) { Queue(window, std::move(event)); }

void PressCloseGadget(WindowId window) { Queue(window, Event(EventClass::Close)); }

void TypeText(WindowId window, GadgetId field, std::string_view text) {
    if (WindowState* w = State(window)) {
        // The redraw answer from Typed is not used; Return is then reported as a release with code
        // 0.
        w->Typed(field, text);
        w->Released(field, 0);
    }
}

void ClickGadget(WindowId window, GadgetId gadget, int code) {
    if (WindowState* w = State(window)) w->Released(gadget, code);
}

void ClickRow(WindowId window, GadgetId list, int row, bool doubleClick, bool extend) {
    WindowState* w = State(window);
    const GadgetState* g = w ? w->Find(list) : nullptr;
    ListModel* model = w ? w->FindList(list) : nullptr;
    // Does nothing for a disabled or unreachable list, a model without rows, or a row outside
    // them.
    if (!model || g->Disabled() || !w->Reachable(list) || !model->Rows() || row < 0 ||
        static_cast<size_t>(row) >= model->Rows()->size())
        return;
    // The tag change comes first, then the row becomes current, and only then is the release
    // reported, so its handling sees the new selection.
    model->UserClick(static_cast<size_t>(row), extend);
    model->SetCurrent(static_cast<size_t>(row), true);
    w->RowReleased(list, row, doubleClick);
}

void ClickColumnTitle(WindowId window, GadgetId list, int column) {
    if (WindowState* w = State(window)) w->ColumnClicked(list, column);
}

void PickMenu(WindowId window, MenuNumber number) {
    Window* w = FindWindow(window);
    if (!w) return;
    // Running() is non-null here, because FindWindow only finds a window while the headless
    // backend runs.
    const auto index = Running()->MenuIndex(*w, number);
    // Separators, disabled items and menu titles cannot be picked, and an unknown number does
    // nothing.
    if (!index || w->menu[*index].separator || w->menu[*index].disabled ||
        w->menu[*index].level == MenuLevel::Title)
        return;
    // The check marks change before the pick is queued, so the program's handling of the pick sees
    // the new state.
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
    // False when the window has no hook; otherwise the hook's own result.
    return w && w->hook && w->hook(input);
}

void DropFiles(WindowId window, std::vector<std::string> files) {
    InputEvent e = Event(EventClass::DroppedFiles);
    e.files = std::move(files);
    // As with every queued event here, nothing is queued when the window has no shared state.
    Queue(window, std::move(e));
}

}  // namespace vorlix::toolkit::headless
