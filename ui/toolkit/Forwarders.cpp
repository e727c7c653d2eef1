// The toolkit's free functions: gadgets and lists are read and changed in
// the shared state, which the running backend then draws; the rest forwards
// to the backend. Without a running toolkit each does nothing (returning an
// empty value).
#include <sys/stat.h>

#include <algorithm>

#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Images.h"
#include "ui/toolkit/TextLimit.h"

namespace vorlix::toolkit {

namespace {
// Every forwarder starts here. Null means no toolkit runs, and each function then falls back to
// its empty value: kNoWindow, 0, false, an empty string or nullopt.
Backend* B() { return ToolkitRunning() ? &CurrentBackend() : nullptr; }

// The program's change of a gadget: the shared state applies its rules,
// the backend draws what changed.
template <class Change>
void ChangeGadget(WindowId window, GadgetId gadget, GadgetPart part, Change change) {
    Backend* b = B();
    GadgetState* g = b ? b->Windows().FindGadget(window, gadget) : nullptr;
    // The change returns whether the gadget's state changed. Only then is the backend asked to
    // draw that part, so repeating the same value draws nothing.
    if (g && change(*g)) b->DrawGadget(window, gadget, part);
}

// This read-only lookup is shared by the getters; it is null when no toolkit runs or the window or
// gadget is unknown.
const GadgetState* Gadget(WindowId window, GadgetId gadget) {
    Backend* b = B();
    return b ? b->Windows().FindGadget(window, gadget) : nullptr;
}

}  // namespace

// Events are taken from the shared window state, not from the backend, and an unknown window reads
// as an empty queue.
bool NextEvent(WindowId window, InputEvent& out) {
    Backend* b = B();
    WindowState* w = b ? b->Windows().Find(window) : nullptr;
    return w && w->TakeEvent(out);
}
void PostEvent(WindowId window, InputEvent event) {
    Backend* b = B();
    // An event for a window that is not in the table is dropped.
    if (WindowState* w = b ? b->Windows().Find(window) : nullptr) w->Queue(std::move(event));
}
void PostCloseEvent(WindowId window) {
    InputEvent close;
    close.cls = EventClass::Close;
    // This goes through PostEvent, so a close for a window that has gone is dropped as well.
    PostEvent(window, std::move(close));
}
void SetRawInputHook(WindowId window, RawInputHook hook) {
    if (Backend* b = B()) b->SetRawInputHook(window, std::move(hook));
}

WindowId OpenWindow(const WindowSpec& spec) {
    Backend* b = B();
    if (!b) return kNoWindow;
    // The shared entry with its gadgets is made before the backend opens the window, because
    // Backend::OpenWindow expects them to be in Windows() already.
    const WindowId window = b->Windows().Add(spec.layout);
    b->OpenWindow(window, spec);
    return window;
}
void CloseWindow(WindowId window) {
    Backend* b = B();
    if (!b || !b->Windows().Find(window)) return;
    // The backend closes first, while the entry and its lists still exist, and only then is the
    // entry removed. Closing an unknown window does nothing.
    b->CloseWindow(window);
    b->Windows().Remove(window);
}
bool WindowExists(WindowId window) {
    Backend* b = B();
    return b && b->Windows().Find(window);
}
void SetWindowTitle(WindowId window, std::string_view title) {
    if (Backend* b = B()) b->SetWindowTitle(window, title);
}
std::string WindowTitle(WindowId window) {
    Backend* b = B();
    return b ? b->WindowTitle(window) : std::string();
}
bool WindowGeometry(WindowId window, Geometry& out) {
    Backend* b = B();
    return b && b->WindowGeometry(window, out);
}
void SetBusyPointer(WindowId window, bool busy) {
    if (Backend* b = B()) b->SetBusyPointer(window, busy);
}
bool IconifyWindow(WindowId window) {
    Backend* b = B();
    return b && b->IconifyWindow(window);
}
bool UniconifyWindow(WindowId window) {
    Backend* b = B();
    return b && b->UniconifyWindow(window);
}
bool WindowIconified(WindowId window) {
    Backend* b = B();
    return b && b->WindowIconified(window);
}
void WindowToFront(WindowId window) {
    if (Backend* b = B()) b->WindowToFront(window);
}

void SetGadgetDisabled(WindowId window, GadgetId gadget, bool disabled) {
    ChangeGadget(window, gadget, GadgetPart::Enabled, [disabled](GadgetState& g) { return g.SetDisabled(disabled); });
}
bool GadgetDisabled(WindowId window, GadgetId gadget) {
    const GadgetState* g = Gadget(window, gadget);
    return g && g->Disabled();
}
void SetGadgetText(WindowId window, GadgetId gadget, std::string_view text) {
    ChangeGadget(window, gadget, GadgetPart::Text, [text](GadgetState& g) { return g.SetText(text); });
}
std::string GadgetText(WindowId window, GadgetId gadget) {
    const GadgetState* g = Gadget(window, gadget);
    return g ? g->Text() : std::string();
}
void SetGadgetValue(WindowId window, GadgetId gadget, int64_t value) {
    ChangeGadget(window, gadget, GadgetPart::Value, [value](GadgetState& g) { return g.SetValue(value); });
}
int64_t GadgetValue(WindowId window, GadgetId gadget) {
    const GadgetState* g = Gadget(window, gadget);
    return g ? g->Value() : 0;
}
void SetGaugeMaximum(WindowId window, GadgetId gadget, int64_t maximum) {
    // A new maximum is drawn as the Value part, the same part SetGadgetValue redraws.
    ChangeGadget(window, gadget, GadgetPart::Value, [maximum](GadgetState& g) { return g.SetGaugeMaximum(maximum); });
}
void SetChooserChoices(WindowId window, GadgetId gadget, const std::vector<std::string>& choices) {
    ChangeGadget(window, gadget, GadgetPart::Choices, [&choices](GadgetState& g) { return g.SetChoices(choices); });
}
void SetGadgetFont(WindowId window, GadgetId gadget, const FontSpec& font) {
    ChangeGadget(window, gadget, GadgetPart::Text, [&font](GadgetState& g) { return g.SetFont(font); });
}
FontSpec GadgetFont(WindowId window, GadgetId gadget) {
    const GadgetState* g = Gadget(window, gadget);
    return g ? g->Font() : FontSpec{};
}
FontSpec DefaultFont() {
    Backend* b = B();
    return b ? b->DefaultFont() : FontSpec{};
}
void SetToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button, bool disabled) {
    ChangeGadget(window, toolbar, GadgetPart::Toolbar,
                 [button, disabled](GadgetState& g) { return g.SetToolbarButtonDisabled(button, disabled); });
}
bool ToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button) {
    const GadgetState* g = Gadget(window, toolbar);
    return g && g->ToolbarButtonDisabled(button);
}
// The same for every backend: the chooser's requester, then its new value.
bool OpenGadgetRequester(WindowId window, GadgetId gadget) {
    Backend* b = B();
    const GadgetState* g = Gadget(window, gadget);
    // Only a known, enabled gadget opens a requester. A found gadget also means a backend is
    // running, so b is used below without a check.
    if (!g || g->Disabled()) return false;
    // The spec is copied by value: g points into the window's state, and that state may go while
    // the requester is open.
    const GadgetSpec spec = g->Spec();
    if (spec.kind == GadgetKind::DrawerChooser) {
        FileRequestSpec request;
        request.title = spec.requesterTitle;
        request.drawer = spec.text;
        // The requester starts at the gadget's current text and offers drawers only. The drawer
        // chosen becomes the gadget's text through SetGadgetText, which also draws it.
        request.drawersOnly = true;
        const auto answer = b->FileRequest(window, request);
        // The window may have gone while the requester was open.
        if (!answer || !Gadget(window, gadget)) return false;
        SetGadgetText(window, gadget, answer->drawer);
        return true;
    }
    if (spec.kind == GadgetKind::FontChooser) {
        // The font requester starts from the gadget's current font, and the font chosen is stored
        // and drawn through SetGadgetFont.
        const auto font = b->FontRequest(window, spec.requesterTitle, spec.fontValue);
        if (!font || !Gadget(window, gadget)) return false;
        SetGadgetFont(window, gadget, *font);
        return true;
    }
    // Any other gadget kind has no requester and reports false.
    return false;
}

void AttachList(WindowId window, GadgetId list, RowList* rows, const std::vector<ListColumn>& columns,
                const AttachOptions& options) {
    Backend* b = B();
    ListModel* model = b ? b->Windows().FindList(window, list) : nullptr;
    if (!model) return;
    // The old rows may be gone already: only the index is kept.
    const int current = model->Current();
    // The model takes the caller's row list as given; the toolkit only keeps the pointer, so the
    // rows must outlive the attachment or be detached first.
    model->Attach(rows, columns, options.selectedRow, options.cellSource);
    // A list shown in place of the last (read again) keeps the current row
    // where it was, as far as the new rows reach.
    if (options.keepPosition && current >= 0 && options.selectedRow < 0 && model->ShownCount() > 0) {
        // An explicit selectedRow takes precedence over keeping the position. Example: a current
        // row of 7 with 5 shown rows gives min(7, 4) = 4, the last shown row, and RowIndex turns
        // that shown position into the row's index.
        const int shown = std::min(current, model->ShownCount() - 1);
        model->SetCurrent(static_cast<size_t>(model->RowIndex(shown)));
    }
    // Without keepPosition the view starts at the top. showLast then takes precedence over
    // showRow, and a negative showRow moves nothing.
    if (!options.keepPosition) b->ScrollList(window, list, ScrollStep::Top, 1);
    if (options.showLast) {
        b->ScrollList(window, list, ScrollStep::Bottom, 1);
    } else if (options.showRow >= 0) {
        b->ShowListRow(window, list, static_cast<size_t>(options.showRow));
    }
}
void DetachList(WindowId window, GadgetId list) {
    Backend* b = B();
    if (ListModel* model = b ? b->Windows().FindList(window, list) : nullptr) model->Detach();
}
RowList* AttachedRows(WindowId window, GadgetId list) {
    Backend* b = B();
    const ListModel* model = b ? b->Windows().FindList(window, list) : nullptr;
    return model ? model->Rows() : nullptr;
}
std::optional<ListCell> ViewCell(WindowId window, GadgetId list, size_t index, size_t column) {
    Backend* b = B();
    const ListModel* model = b ? b->Windows().FindList(window, list) : nullptr;
    return model ? model->Cell(index, column) : std::nullopt;
}
void AppendRow(WindowId window, GadgetId list, ListRow row) {
    Backend* b = B();
    if (ListModel* model = b ? b->Windows().FindList(window, list) : nullptr) model->Append(std::move(row));
}
void RemoveRow(WindowId window, GadgetId list, size_t index) {
    Backend* b = B();
    if (ListModel* model = b ? b->Windows().FindList(window, list) : nullptr) model->Remove(index);
}
void TagAllRows(WindowId window, GadgetId list, bool tagged) {
    Backend* b = B();
    if (ListModel* model = b ? b->Windows().FindList(window, list) : nullptr) model->TagAll(tagged);
}
void ShowRowTags(WindowId window, GadgetId list) {
    Backend* b = B();
    if (ListModel* model = b ? b->Windows().FindList(window, list) : nullptr) model->TagsSet();
}
void ScrollList(WindowId window, GadgetId list, ScrollStep step, int count) {
    Backend* b = B();
    // Scrolling and showing a row reach the backend only for a list that the shared state knows.
    if (b && b->Windows().FindList(window, list)) b->ScrollList(window, list, step, count);
}
void ShowListRow(WindowId window, GadgetId list, size_t index) {
    Backend* b = B();
    if (b && b->Windows().FindList(window, list)) b->ShowListRow(window, list, index);
}
std::vector<int> SplitSizes(WindowId window, GadgetId split) {
    Backend* b = B();
    // Only the window is checked here, and an unknown window gives empty sizes.
    return b && b->Windows().Find(window) ? b->SplitSizes(window, split) : std::vector<int>{};
}
void SetSplitSizes(WindowId window, GadgetId split, const std::vector<int>& sizes) {
    Backend* b = B();
    if (b && b->Windows().Find(window)) b->SetSplitSizes(window, split, sizes);
}
int CurrentRow(WindowId window, GadgetId list) {
    Backend* b = B();
    const ListModel* model = b ? b->Windows().FindList(window, list) : nullptr;
    return model ? model->Current() : -1;
}
void SetCurrentRow(WindowId window, GadgetId list, size_t index) {
    Backend* b = B();
    ListModel* model = b ? b->Windows().FindList(window, list) : nullptr;
    if (!model) return;
    model->SetCurrent(index);
    // The row brought into view is read back from Current() after SetCurrent, and nothing is shown
    // while it is -1.
    if (model->Current() >= 0) b->ShowListRow(window, list, static_cast<size_t>(model->Current()));
}
void MoveCurrentRow(WindowId window, GadgetId list, ScrollStep step) {
    Backend* b = B();
    const ListModel* model = b ? b->Windows().FindList(window, list) : nullptr;
    if (!model) return;
    // A page keeps the row one line of the old page in view.
    const int page = std::max(1, b->ListPageRows(window, list) - 1);
    const int count = model->ShownCount();
    int to = -1;
    switch (step) {
        case ScrollStep::LineUp: to = model->StepCurrent(-1); break;
        case ScrollStep::LineDown: to = model->StepCurrent(1); break;
        // Example: a view showing 20 rows pages by 19, while a view reporting 1 or 0 rows still
        // pages by 1.
        case ScrollStep::PageUp: to = model->StepCurrent(-page); break;
        case ScrollStep::PageDown: to = model->StepCurrent(page); break;
        case ScrollStep::Top: to = model->RowIndex(0); break;
        case ScrollStep::Bottom: to = model->RowIndex(count - 1); break;
    }
    // Top and Bottom go to the first and last shown rows through RowIndex. A negative result from
    // any step leaves the current row unchanged, and a valid one is both set and scrolled into
    // view.
    if (to >= 0) SetCurrentRow(window, list, static_cast<size_t>(to));
}

int ShowRequest(WindowId parent, const RequestSpec& spec) {
    Backend* b = B();
    // Without a toolkit the answer is 0.
    return b ? b->ShowRequest(parent, spec) : 0;
}
int TextRequest(WindowId parent, const TextRequestSpec& spec, std::string& text) {
    Backend* b = B();
    if (!b) return 0;
    const int answer = b->TextRequest(parent, spec, text);
    // Only a non-zero answer has its text cut to spec.maxChars characters; an answer of 0 leaves
    // the text as the backend left it.
    if (answer != 0) text = CutToChars(text, spec.maxChars);
    return answer;
}
std::optional<FileRequestAnswer> FileRequest(WindowId parent, const FileRequestSpec& spec) {
    Backend* b = B();
    return b ? b->FileRequest(parent, spec) : std::nullopt;
}
std::optional<FontSpec> FontRequest(WindowId parent, const std::string& title, const FontSpec& initial) {
    Backend* b = B();
    return b ? b->FontRequest(parent, title, initial) : std::nullopt;
}

bool SetMenuStrip(WindowId window, const std::vector<MenuEntry>& entries) {
    Backend* b = B();
    return b && b->SetMenuStrip(window, entries);
}
void ClearMenuStrip(WindowId window) {
    if (Backend* b = B()) b->ClearMenuStrip(window);
}
void SetMenuChecked(WindowId window, MenuNumber number, bool checked) {
    if (Backend* b = B()) b->SetMenuChecked(window, number, checked);
}

void SetMenuDisabled(WindowId window, MenuNumber number, bool disabled) {
    if (Backend* b = B()) b->SetMenuDisabled(window, number, disabled);
}
bool MenuChecked(WindowId window, MenuNumber number) {
    Backend* b = B();
    return b && b->MenuChecked(window, number);
}
uint64_t MenuUserData(WindowId window, MenuNumber number) {
    Backend* b = B();
    return b ? b->MenuUserData(window, number) : 0;
}

ImageId LoadImage(const std::string& path) {
    Backend* b = B();
    // Image readers open files with a blocking open: only regular files
    // reach them, so a FIFO in place of an image cannot hang the program.
    struct stat st {};
    if (b == nullptr || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kNoImage;
    // A path that is missing, that stat cannot read or that is not a regular file gives kNoImage
    // before the backend is asked.
    return b->LoadImage(path);
}
ImageId LoadThemeImage(const std::string& name, bool selected) {
    Backend* b = B();
    // An empty theme name gives kNoImage without asking the backend.
    return b && !name.empty() ? b->LoadThemeImage(name, selected) : kNoImage;
}
void FreeImage(ImageId image) {
    // Freeing an image while no toolkit runs does nothing.
    if (Backend* b = B()) b->FreeImage(image);
}

}  // namespace vorlix::toolkit
