#include "ui/toolkit/headless/HeadlessBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/toolkit/TextLimit.h"
#include "ui/toolkit/headless/HeadlessAnswers.h"
#include "ui/toolkit/headless/HeadlessState.h"

namespace vorlix::toolkit {

void RegisterHeadlessBackend() {
    RegisterBackendFactory("headless", [](int&, char**) -> std::unique_ptr<Backend> {
        return std::make_unique<headless::HeadlessBackend>();
    });
}

namespace headless {

namespace {

// A window whose contents decide its size gets this one.
constexpr Geometry kNaturalSize{0, 0, 640, 480};

// Batch runs read this on standard error; the text is data, never a format.
void Announce(std::string_view what, std::string_view title, std::string_view body, std::string_view buttons,
              int answer) {
    std::string out = "[";
    out.append(what);
    out += "]";
    if (!title.empty()) {
        out += " ";
        out.append(title);
    }
    out += "\n";
    if (!body.empty()) {
        out.append(body);
        if (body.back() != '\n') out += "\n";
    }
    if (!buttons.empty()) {
        out += "[";
        out.append(buttons);
        out += "]";
    }
    out += " -> " + std::to_string(answer) + "\n";
    std::fputs(out.c_str(), stderr);
}

bool LooksLikePng(const std::string& path) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char head[8] = {};
    const bool ok = read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head) &&
                    std::memcmp(head, kSignature, sizeof head) == 0;
    close(fd);
    return ok;
}

int VisibleCount(const RowList& rows) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const ListRow& r) { return !r.hidden; }));
}

// Position of row `index` among the rows that are not hidden.
int VisiblePosition(const RowList& rows, size_t index) {
    int position = 0;
    for (size_t i = 0; i < index && i < rows.size(); ++i)
        if (!rows[i].hidden) ++position;
    return position;
}

int ClampTop(const Gadget& g, int top) {
    const int count = g.rows ? VisibleCount(*g.rows) : 0;
    return std::clamp(top, 0, std::max(0, count - kVisibleRows));
}

}  // namespace

HeadlessBackend* Running() {
    return ToolkitRunning() ? dynamic_cast<HeadlessBackend*>(&CurrentBackend()) : nullptr;
}

HeadlessBackend::HeadlessBackend() {
    if (const char* answers = std::getenv("VORLIX_HEADLESS_ANSWERS")) QueueAnswersFromText(answers);
}

void HeadlessBackend::Sleep(std::span<pollfd> fds, int timeoutMs) {
    // Input only arrives from the test interface, never during a sleep.
    // EINTR (a break signal) returns early; the wait looks again.
    poll(fds.data(), fds.size(), timeoutMs);
}

bool HeadlessBackend::HasPendingInput() const {
    return std::any_of(windows_.begin(), windows_.end(), [](const auto& w) { return !w.second.queue.empty(); });
}

bool HeadlessBackend::NextEvent(WindowId window, InputEvent& out) {
    Window* w = FindWindow(window);
    if (!w || w->queue.empty()) return false;
    out = std::move(w->queue.front());
    w->queue.pop_front();
    return true;
}

void HeadlessBackend::SetRawInputHook(WindowId window, RawInputHook hook) {
    if (Window* w = FindWindow(window)) w->hook = std::move(hook);
}

void HeadlessBackend::AddGadgets(Window& w, const Layout& layout) {
    for (const LayoutChild& child : layout.children) {
        if (const auto* group = std::get_if<Layout>(&child.content)) {
            AddGadgets(w, *group);
            continue;
        }
        const GadgetSpec& spec = std::get<GadgetSpec>(child.content);
        if (spec.id < 0) continue;  // labels and images are not addressed
        Gadget g;
        g.spec = spec;
        if (spec.kind == GadgetKind::TextField) g.spec.text = CutToChars(spec.text, spec.maxChars);
        g.columns = spec.columns;
        w.gadgets.emplace(spec.id, std::move(g));
    }
}

WindowId HeadlessBackend::OpenWindow(const WindowSpec& spec) {
    Window w;
    w.title = spec.title;
    w.geometry = spec.geometry;
    w.iconified = spec.iconified;
    if (w.geometry.width <= 0) w.geometry.width = kNaturalSize.width;
    if (w.geometry.height <= 0) w.geometry.height = kNaturalSize.height;
    AddGadgets(w, spec.layout);
    const WindowId id = nextWindow_++;
    windows_.emplace(id, std::move(w));
    return id;
}

void HeadlessBackend::CloseWindow(WindowId window) { windows_.erase(window); }

bool HeadlessBackend::WindowExists(WindowId window) const { return windows_.contains(window); }

void HeadlessBackend::SetWindowTitle(WindowId window, std::string_view title) {
    if (Window* w = FindWindow(window)) w->title = std::string(title);
}

std::string HeadlessBackend::WindowTitle(WindowId window) const {
    const Window* w = FindWindow(window);
    return w ? w->title : std::string();
}

bool HeadlessBackend::WindowGeometry(WindowId window, Geometry& out) const {
    const Window* w = FindWindow(window);
    if (!w || w->iconified) return false;
    out = w->geometry;
    return true;
}

void HeadlessBackend::SetBusyPointer(WindowId window, bool busy) {
    if (Window* w = FindWindow(window)) w->busy = busy;
}

bool HeadlessBackend::IconifyWindow(WindowId window) {
    Window* w = FindWindow(window);
    if (!w || w->iconified) return false;
    w->iconified = true;
    return true;
}

bool HeadlessBackend::UniconifyWindow(WindowId window) {
    Window* w = FindWindow(window);
    if (!w || !w->iconified) return false;
    w->iconified = false;
    return true;
}

bool HeadlessBackend::WindowIconified(WindowId window) const {
    const Window* w = FindWindow(window);
    return w && w->iconified;
}

void HeadlessBackend::SetGadgetDisabled(WindowId window, GadgetId gadget, bool disabled) {
    if (Gadget* g = FindGadget(window, gadget)) g->spec.disabled = disabled;
}

bool HeadlessBackend::GadgetDisabled(WindowId window, GadgetId gadget) const {
    const Gadget* g = FindGadget(window, gadget);
    return g && g->spec.disabled;
}

void HeadlessBackend::SetGadgetText(WindowId window, GadgetId gadget, std::string_view text) {
    Gadget* g = FindGadget(window, gadget);
    if (!g) return;
    g->spec.text = g->spec.kind == GadgetKind::TextField ? CutToChars(text, g->spec.maxChars) : std::string(text);
}

std::string HeadlessBackend::GadgetText(WindowId window, GadgetId gadget) const {
    const Gadget* g = FindGadget(window, gadget);
    if (!g) return {};
    if (g->spec.kind == GadgetKind::IntegerField) return std::to_string(g->spec.value);
    return g->spec.text;
}

void HeadlessBackend::SetGadgetValue(WindowId window, GadgetId gadget, int64_t value) {
    Gadget* g = FindGadget(window, gadget);
    if (!g) return;
    switch (g->spec.kind) {
        case GadgetKind::IntegerField:
        case GadgetKind::Gauge:
            value = std::clamp(value, g->spec.minimum, std::max(g->spec.minimum, g->spec.maximum));
            break;
        case GadgetKind::Checkbox:
            value = value != 0 ? 1 : 0;
            break;
        case GadgetKind::Chooser:
        case GadgetKind::TabBar:
            if (value < 0 || value >= static_cast<int64_t>(g->spec.choices.size())) return;
            break;
        default:
            return;
    }
    g->spec.value = value;
}

int64_t HeadlessBackend::GadgetValue(WindowId window, GadgetId gadget) const {
    const Gadget* g = FindGadget(window, gadget);
    return g ? g->spec.value : 0;
}

void HeadlessBackend::SetGaugeMaximum(WindowId window, GadgetId gadget, int64_t maximum) {
    Gadget* g = FindGadget(window, gadget);
    if (!g || g->spec.kind != GadgetKind::Gauge) return;
    g->spec.maximum = std::max<int64_t>(0, maximum);
    g->spec.value = std::min(g->spec.value, g->spec.maximum);
}

void HeadlessBackend::SetChooserChoices(WindowId window, GadgetId gadget, const std::vector<std::string>& choices) {
    Gadget* g = FindGadget(window, gadget);
    if (!g || (g->spec.kind != GadgetKind::Chooser && g->spec.kind != GadgetKind::TabBar)) return;
    g->spec.choices = choices;
    if (g->spec.value >= static_cast<int64_t>(choices.size())) g->spec.value = 0;
}

void HeadlessBackend::SetGadgetFont(WindowId window, GadgetId gadget, const FontSpec& font) {
    if (Gadget* g = FindGadget(window, gadget)) g->spec.fontValue = font;
}

FontSpec HeadlessBackend::GadgetFont(WindowId window, GadgetId gadget) const {
    const Gadget* g = FindGadget(window, gadget);
    return g ? g->spec.fontValue : FontSpec{};
}

void HeadlessBackend::SetToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button, bool disabled) {
    Gadget* g = FindGadget(window, toolbar);
    if (!g || button < 0 || button >= static_cast<int>(g->spec.buttons.size())) return;
    g->spec.buttons[button].disabled = disabled;
}

bool HeadlessBackend::ToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button) const {
    const Gadget* g = FindGadget(window, toolbar);
    if (!g || button < 0 || button >= static_cast<int>(g->spec.buttons.size())) return false;
    return g->spec.buttons[button].disabled;
}

std::optional<GadgetSpec> HeadlessBackend::GadgetSpecOf(WindowId window, GadgetId gadget) const {
    const Gadget* g = FindGadget(window, gadget);
    if (!g) return std::nullopt;
    return g->spec;
}

void HeadlessBackend::AttachList(WindowId window, GadgetId list, RowList* rows, const std::vector<ListColumn>& columns,
                                 const AttachOptions& options) {
    Gadget* g = FindGadget(window, list);
    if (!g || g->spec.kind != GadgetKind::ListView) return;
    g->rows = rows;
    g->columns = columns.empty() ? std::vector<ListColumn>(1) : columns;
    g->topRow = 0;
    if (!rows) return;
    if (options.selectedRow >= 0 && static_cast<size_t>(options.selectedRow) < rows->size()) {
        for (ListRow& r : *rows) r.tagged = false;
        ListRow& r = (*rows)[options.selectedRow];
        if (!r.readOnly && !r.hidden) r.tagged = true;
    }
    if (options.showLast) {
        g->topRow = ClampTop(*g, VisibleCount(*rows));
    } else if (options.showRow >= 0) {
        ShowListRow(window, list, static_cast<size_t>(options.showRow));
    }
}

void HeadlessBackend::DetachList(WindowId window, GadgetId list) {
    if (Gadget* g = FindGadget(window, list)) g->rows = nullptr;
}

RowList* HeadlessBackend::AttachedRows(WindowId window, GadgetId list) const {
    const Gadget* g = FindGadget(window, list);
    return g ? g->rows : nullptr;
}

void HeadlessBackend::AppendRow(WindowId window, GadgetId list, ListRow row) {
    if (Gadget* g = FindGadget(window, list); g && g->rows) g->rows->push_back(std::move(row));
}

void HeadlessBackend::RemoveRow(WindowId window, GadgetId list, size_t index) {
    Gadget* g = FindGadget(window, list);
    if (!g || !g->rows || index >= g->rows->size()) return;
    g->rows->erase(g->rows->begin() + static_cast<ptrdiff_t>(index));
    g->topRow = ClampTop(*g, g->topRow);
}

void HeadlessBackend::TagAllRows(WindowId window, GadgetId list, bool tagged) {
    Gadget* g = FindGadget(window, list);
    if (!g || !g->rows) return;
    for (ListRow& r : *g->rows)
        if (!r.hidden && !r.readOnly) r.tagged = tagged;
}

void HeadlessBackend::ScrollList(WindowId window, GadgetId list, ScrollStep step, int count) {
    Gadget* g = FindGadget(window, list);
    if (!g || !g->rows) return;
    int top = g->topRow;
    switch (step) {
        case ScrollStep::LineUp: top -= count; break;
        case ScrollStep::LineDown: top += count; break;
        case ScrollStep::PageUp: top -= count * kVisibleRows; break;
        case ScrollStep::PageDown: top += count * kVisibleRows; break;
        case ScrollStep::Top: top = 0; break;
        case ScrollStep::Bottom: top = VisibleCount(*g->rows); break;
    }
    g->topRow = ClampTop(*g, top);
}

void HeadlessBackend::ShowListRow(WindowId window, GadgetId list, size_t index) {
    Gadget* g = FindGadget(window, list);
    if (!g || !g->rows || index >= g->rows->size()) return;
    const int position = VisiblePosition(*g->rows, index);
    if (position < g->topRow) g->topRow = position;
    if (position >= g->topRow + kVisibleRows) g->topRow = position - kVisibleRows + 1;
    g->topRow = ClampTop(*g, g->topRow);
}

int HeadlessBackend::ShowRequest(WindowId, const RequestSpec& spec) {
    const auto queued = TakeRequesterAnswer();
    const int answer = queued ? queued->button : 0;
    const char* what = spec.kind == RequestKind::Error ? "error" : spec.kind == RequestKind::Warning ? "warning" : "info";
    Announce(what, spec.title, spec.body, spec.buttons, answer);
    RecordShown({ShownRequester::Kind::Choice, spec.title, spec.body, spec.buttons, {}, -1, false, answer});
    return answer;
}

int HeadlessBackend::TextRequest(WindowId, const TextRequestSpec& spec, std::string& text) {
    const auto queued = TakeRequesterAnswer();
    const int answer = queued ? queued->button : 0;
    Announce("text", spec.title, spec.body, spec.buttons, answer);
    RecordShown({ShownRequester::Kind::Text, spec.title, spec.body, spec.buttons, spec.initial, spec.maxChars,
                 spec.hiddenTyping, answer});
    if (answer != 0) text = CutToChars(queued->text ? *queued->text : spec.initial, spec.maxChars);
    return answer;
}

std::optional<FileRequestAnswer> HeadlessBackend::FileRequest(WindowId, const FileRequestSpec& spec) {
    auto queued = TakeFileAnswer();
    std::optional<FileRequestAnswer> answer = queued ? std::move(*queued) : std::nullopt;
    if (answer && spec.drawersOnly) answer->files.clear();
    if (answer && !spec.multiSelect && answer->files.size() > 1) answer->files.resize(1);
    Announce(spec.drawersOnly ? "drawer" : "file", spec.title, spec.drawer, {}, answer ? 1 : 0);
    RecordShown({ShownRequester::Kind::File, spec.title, spec.drawer, {}, spec.file, -1, false, answer ? 1 : 0});
    return answer;
}

std::optional<FontSpec> HeadlessBackend::FontRequest(WindowId, const std::string& title, const FontSpec& initial) {
    std::optional<FontSpec> answer = TakeFontAnswer();
    const std::string shownFont = initial.family + " " + std::to_string(initial.pointSize);
    Announce("font", title, shownFont, {}, answer ? 1 : 0);
    RecordShown({ShownRequester::Kind::Font, title, shownFont, {}, {}, -1, false, answer ? 1 : 0});
    return answer;
}

bool HeadlessBackend::SetMenuStrip(WindowId window, const std::vector<MenuEntry>& entries) {
    Window* w = FindWindow(window);
    if (!w) return false;
    auto numbers = NumberMenuEntries(entries);
    if (!numbers) return false;
    w->menu = entries;
    w->menuNumbers = std::move(*numbers);
    w->menuChecked.clear();
    for (const MenuEntry& e : entries) w->menuChecked.push_back(e.checkable && e.checked);
    return true;
}

void HeadlessBackend::ClearMenuStrip(WindowId window) {
    if (Window* w = FindWindow(window)) {
        w->menu.clear();
        w->menuNumbers.clear();
        w->menuChecked.clear();
    }
}

std::optional<size_t> HeadlessBackend::MenuIndex(const Window& w, MenuNumber number) const {
    for (size_t i = 0; i < w.menuNumbers.size(); ++i)
        if (w.menuNumbers[i] == number) return i;
    return std::nullopt;
}

void HeadlessBackend::SetMenuChecked(WindowId window, MenuNumber number, bool checked) {
    Window* w = FindWindow(window);
    if (!w) return;
    if (const auto i = MenuIndex(*w, number); i && w->menu[*i].checkable) w->menuChecked[*i] = checked;
}

bool HeadlessBackend::MenuChecked(WindowId window, MenuNumber number) const {
    const Window* w = FindWindow(window);
    if (!w) return false;
    const auto i = MenuIndex(*w, number);
    return i && w->menuChecked[*i];
}

void* HeadlessBackend::MenuUserData(WindowId window, MenuNumber number) const {
    const Window* w = FindWindow(window);
    if (!w) return nullptr;
    const auto i = MenuIndex(*w, number);
    return i ? w->menu[*i].userData : nullptr;
}

ImageId HeadlessBackend::LoadImage(const std::string& path) {
    if (!LooksLikePng(path)) return kNoImage;
    const ImageId id = nextImage_++;
    images_.emplace(id, path);
    return id;
}

void HeadlessBackend::FreeImage(ImageId image) { images_.erase(image); }

Window* HeadlessBackend::FindWindow(WindowId window) {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

const Window* HeadlessBackend::FindWindow(WindowId window) const {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

Gadget* HeadlessBackend::FindGadget(WindowId window, GadgetId gadget) {
    Window* w = FindWindow(window);
    if (!w) return nullptr;
    const auto it = w->gadgets.find(gadget);
    return it == w->gadgets.end() ? nullptr : &it->second;
}

const Gadget* HeadlessBackend::FindGadget(WindowId window, GadgetId gadget) const {
    const Window* w = FindWindow(window);
    if (!w) return nullptr;
    const auto it = w->gadgets.find(gadget);
    return it == w->gadgets.end() ? nullptr : &it->second;
}

std::vector<WindowId> HeadlessBackend::WindowIds() const {
    std::vector<WindowId> ids;
    for (const auto& [id, w] : windows_) ids.push_back(id);
    return ids;
}

}  // namespace headless

}  // namespace vorlix::toolkit
