// The toolkit's free functions: each forwards to the running backend, or
// does nothing (returning an empty value) when no toolkit runs.
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Images.h"

namespace vorlix::toolkit {

namespace {
Backend* B() { return ToolkitRunning() ? &CurrentBackend() : nullptr; }
}  // namespace

bool NextEvent(WindowId window, InputEvent& out) { return B() && B()->NextEvent(window, out); }
void SetRawInputHook(WindowId window, RawInputHook hook) {
    if (B()) B()->SetRawInputHook(window, std::move(hook));
}

WindowId OpenWindow(const WindowSpec& spec) { return B() ? B()->OpenWindow(spec) : kNoWindow; }
void CloseWindow(WindowId window) {
    if (B()) B()->CloseWindow(window);
}
bool WindowExists(WindowId window) { return B() && B()->WindowExists(window); }
void SetWindowTitle(WindowId window, std::string_view title) {
    if (B()) B()->SetWindowTitle(window, title);
}
std::string WindowTitle(WindowId window) { return B() ? B()->WindowTitle(window) : std::string(); }
bool WindowGeometry(WindowId window, Geometry& out) { return B() && B()->WindowGeometry(window, out); }
void SetBusyPointer(WindowId window, bool busy) {
    if (B()) B()->SetBusyPointer(window, busy);
}
bool IconifyWindow(WindowId window) { return B() && B()->IconifyWindow(window); }
bool UniconifyWindow(WindowId window) { return B() && B()->UniconifyWindow(window); }
bool WindowIconified(WindowId window) { return B() && B()->WindowIconified(window); }
void WindowToFront(WindowId window) {
    if (B()) B()->WindowToFront(window);
}

void SetGadgetDisabled(WindowId window, GadgetId gadget, bool disabled) {
    if (B()) B()->SetGadgetDisabled(window, gadget, disabled);
}
bool GadgetDisabled(WindowId window, GadgetId gadget) { return B() && B()->GadgetDisabled(window, gadget); }
void SetGadgetText(WindowId window, GadgetId gadget, std::string_view text) {
    if (B()) B()->SetGadgetText(window, gadget, text);
}
std::string GadgetText(WindowId window, GadgetId gadget) {
    return B() ? B()->GadgetText(window, gadget) : std::string();
}
void SetGadgetValue(WindowId window, GadgetId gadget, int64_t value) {
    if (B()) B()->SetGadgetValue(window, gadget, value);
}
int64_t GadgetValue(WindowId window, GadgetId gadget) { return B() ? B()->GadgetValue(window, gadget) : 0; }
void SetGaugeMaximum(WindowId window, GadgetId gadget, int64_t maximum) {
    if (B()) B()->SetGaugeMaximum(window, gadget, maximum);
}
void SetChooserChoices(WindowId window, GadgetId gadget, const std::vector<std::string>& choices) {
    if (B()) B()->SetChooserChoices(window, gadget, choices);
}
void SetGadgetFont(WindowId window, GadgetId gadget, const FontSpec& font) {
    if (B()) B()->SetGadgetFont(window, gadget, font);
}
FontSpec GadgetFont(WindowId window, GadgetId gadget) { return B() ? B()->GadgetFont(window, gadget) : FontSpec{}; }
void SetToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button, bool disabled) {
    if (B()) B()->SetToolbarButtonDisabled(window, toolbar, button, disabled);
}
bool ToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button) {
    return B() && B()->ToolbarButtonDisabled(window, toolbar, button);
}
bool OpenGadgetRequester(WindowId window, GadgetId gadget) { return B() && B()->OpenGadgetRequester(window, gadget); }

void AttachList(WindowId window, GadgetId list, RowList* rows, const std::vector<ListColumn>& columns,
                const AttachOptions& options) {
    if (B()) B()->AttachList(window, list, rows, columns, options);
}
void DetachList(WindowId window, GadgetId list) {
    if (B()) B()->DetachList(window, list);
}
RowList* AttachedRows(WindowId window, GadgetId list) { return B() ? B()->AttachedRows(window, list) : nullptr; }
void AppendRow(WindowId window, GadgetId list, ListRow row) {
    if (B()) B()->AppendRow(window, list, std::move(row));
}
void RemoveRow(WindowId window, GadgetId list, size_t index) {
    if (B()) B()->RemoveRow(window, list, index);
}
void TagAllRows(WindowId window, GadgetId list, bool tagged) {
    if (B()) B()->TagAllRows(window, list, tagged);
}
void ScrollList(WindowId window, GadgetId list, ScrollStep step, int count) {
    if (B()) B()->ScrollList(window, list, step, count);
}
void ShowListRow(WindowId window, GadgetId list, size_t index) {
    if (B()) B()->ShowListRow(window, list, index);
}

int ShowRequest(WindowId parent, const RequestSpec& spec) { return B() ? B()->ShowRequest(parent, spec) : 0; }
int TextRequest(WindowId parent, const TextRequestSpec& spec, std::string& text) {
    return B() ? B()->TextRequest(parent, spec, text) : 0;
}
std::optional<FileRequestAnswer> FileRequest(WindowId parent, const FileRequestSpec& spec) {
    return B() ? B()->FileRequest(parent, spec) : std::nullopt;
}
std::optional<FontSpec> FontRequest(WindowId parent, const std::string& title, const FontSpec& initial) {
    return B() ? B()->FontRequest(parent, title, initial) : std::nullopt;
}

bool SetMenuStrip(WindowId window, const std::vector<MenuEntry>& entries) {
    return B() && B()->SetMenuStrip(window, entries);
}
void ClearMenuStrip(WindowId window) {
    if (B()) B()->ClearMenuStrip(window);
}
void SetMenuChecked(WindowId window, MenuNumber number, bool checked) {
    if (B()) B()->SetMenuChecked(window, number, checked);
}
bool MenuChecked(WindowId window, MenuNumber number) { return B() && B()->MenuChecked(window, number); }
void* MenuUserData(WindowId window, MenuNumber number) { return B() ? B()->MenuUserData(window, number) : nullptr; }

ImageId LoadImage(const std::string& path) { return B() ? B()->LoadImage(path) : kNoImage; }
void FreeImage(ImageId image) {
    if (B()) B()->FreeImage(image);
}

}  // namespace vorlix::toolkit
