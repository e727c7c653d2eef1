// The toolkit's free functions: each forwards to the running backend, or
// does nothing (returning an empty value) when no toolkit runs.
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Images.h"

namespace vorlix::toolkit {

namespace {
Backend* B() { return ToolkitRunning() ? &CurrentBackend() : nullptr; }
}  // namespace

bool NextEvent(WindowId window, InputEvent& out) {
    Backend* b = B();
    return b && b->NextEvent(window, out);
}
void SetRawInputHook(WindowId window, RawInputHook hook) {
    if (Backend* b = B()) b->SetRawInputHook(window, std::move(hook));
}

WindowId OpenWindow(const WindowSpec& spec) {
    Backend* b = B();
    return b ? b->OpenWindow(spec) : kNoWindow;
}
void CloseWindow(WindowId window) {
    if (Backend* b = B()) b->CloseWindow(window);
}
bool WindowExists(WindowId window) {
    Backend* b = B();
    return b && b->WindowExists(window);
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
    if (Backend* b = B()) b->SetGadgetDisabled(window, gadget, disabled);
}
bool GadgetDisabled(WindowId window, GadgetId gadget) {
    Backend* b = B();
    return b && b->GadgetDisabled(window, gadget);
}
void SetGadgetText(WindowId window, GadgetId gadget, std::string_view text) {
    if (Backend* b = B()) b->SetGadgetText(window, gadget, text);
}
std::string GadgetText(WindowId window, GadgetId gadget) {
    Backend* b = B();
    return b ? b->GadgetText(window, gadget) : std::string();
}
void SetGadgetValue(WindowId window, GadgetId gadget, int64_t value) {
    if (Backend* b = B()) b->SetGadgetValue(window, gadget, value);
}
int64_t GadgetValue(WindowId window, GadgetId gadget) {
    Backend* b = B();
    return b ? b->GadgetValue(window, gadget) : 0;
}
void SetGaugeMaximum(WindowId window, GadgetId gadget, int64_t maximum) {
    if (Backend* b = B()) b->SetGaugeMaximum(window, gadget, maximum);
}
void SetChooserChoices(WindowId window, GadgetId gadget, const std::vector<std::string>& choices) {
    if (Backend* b = B()) b->SetChooserChoices(window, gadget, choices);
}
void SetGadgetFont(WindowId window, GadgetId gadget, const FontSpec& font) {
    if (Backend* b = B()) b->SetGadgetFont(window, gadget, font);
}
FontSpec GadgetFont(WindowId window, GadgetId gadget) {
    Backend* b = B();
    return b ? b->GadgetFont(window, gadget) : FontSpec{};
}
void SetToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button, bool disabled) {
    if (Backend* b = B()) b->SetToolbarButtonDisabled(window, toolbar, button, disabled);
}
bool ToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button) {
    Backend* b = B();
    return b && b->ToolbarButtonDisabled(window, toolbar, button);
}
// The same for every backend: the chooser's requester, then its new value.
bool OpenGadgetRequester(WindowId window, GadgetId gadget) {
    Backend* b = B();
    if (!b) return false;
    const std::optional<GadgetSpec> spec = b->GadgetSpecOf(window, gadget);
    if (!spec) return false;
    if (spec->kind == GadgetKind::DrawerChooser) {
        FileRequestSpec request;
        request.title = spec->requesterTitle;
        request.drawer = b->GadgetText(window, gadget);
        request.drawersOnly = true;
        const auto answer = b->FileRequest(window, request);
        // The window may have gone while the requester was open.
        if (!answer || !b->GadgetSpecOf(window, gadget)) return false;
        b->SetGadgetText(window, gadget, answer->drawer);
        return true;
    }
    if (spec->kind == GadgetKind::FontChooser) {
        const auto font = b->FontRequest(window, spec->requesterTitle, b->GadgetFont(window, gadget));
        if (!font || !b->GadgetSpecOf(window, gadget)) return false;
        b->SetGadgetFont(window, gadget, *font);
        return true;
    }
    return false;
}

void AttachList(WindowId window, GadgetId list, RowList* rows, const std::vector<ListColumn>& columns,
                const AttachOptions& options) {
    if (Backend* b = B()) b->AttachList(window, list, rows, columns, options);
}
void DetachList(WindowId window, GadgetId list) {
    if (Backend* b = B()) b->DetachList(window, list);
}
RowList* AttachedRows(WindowId window, GadgetId list) {
    Backend* b = B();
    return b ? b->AttachedRows(window, list) : nullptr;
}
void AppendRow(WindowId window, GadgetId list, ListRow row) {
    if (Backend* b = B()) b->AppendRow(window, list, std::move(row));
}
void RemoveRow(WindowId window, GadgetId list, size_t index) {
    if (Backend* b = B()) b->RemoveRow(window, list, index);
}
void TagAllRows(WindowId window, GadgetId list, bool tagged) {
    if (Backend* b = B()) b->TagAllRows(window, list, tagged);
}
void ScrollList(WindowId window, GadgetId list, ScrollStep step, int count) {
    if (Backend* b = B()) b->ScrollList(window, list, step, count);
}
void ShowListRow(WindowId window, GadgetId list, size_t index) {
    if (Backend* b = B()) b->ShowListRow(window, list, index);
}

int ShowRequest(WindowId parent, const RequestSpec& spec) {
    Backend* b = B();
    return b ? b->ShowRequest(parent, spec) : 0;
}
int TextRequest(WindowId parent, const TextRequestSpec& spec, std::string& text) {
    Backend* b = B();
    return b ? b->TextRequest(parent, spec, text) : 0;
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
bool MenuChecked(WindowId window, MenuNumber number) {
    Backend* b = B();
    return b && b->MenuChecked(window, number);
}
void* MenuUserData(WindowId window, MenuNumber number) {
    Backend* b = B();
    return b ? b->MenuUserData(window, number) : nullptr;
}

ImageId LoadImage(const std::string& path) {
    Backend* b = B();
    return b ? b->LoadImage(path) : kNoImage;
}
void FreeImage(ImageId image) {
    if (Backend* b = B()) b->FreeImage(image);
}

}  // namespace vorlix::toolkit
