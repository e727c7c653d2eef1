/*
 * Implements the headless backend: windows, menu strips, list scroll positions, split sizes and
 * images are kept as plain data in maps keyed by id, and requesters answer at once from the queues
 * in HeadlessAnswers. Each requester pops its own queue, writes its text to standard error through
 * Announce and appends a ShownRequester record, so a test can both steer and check it. The
 * per-window methods look the window up with FindWindow and do nothing, or return an empty value,
 * when it is not open. Gadget state stays in the toolkit's shared window table reached through
 * Windows(); this file keeps only what a real toolkit would draw.
 */
#include "ui/toolkit/headless/HeadlessBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <variant>

#include "platform/TerminalText.h"
#include "platform/UniqueFd.h"
#include "ui/toolkit/headless/HeadlessAnswers.h"
#include "ui/toolkit/headless/HeadlessState.h"

namespace vorlix::toolkit {

void RegisterHeadlessBackend() {
    // The factory ignores the command-line arguments; the answers come from the environment when
    // the backend is constructed.
    RegisterBackendFactory("headless", [](int&, char**) -> std::unique_ptr<Backend> {
        return std::make_unique<headless::HeadlessBackend>();
    });
}

namespace headless {

namespace {

// The icons of the pretended icon theme: none unless a test names them.
std::set<std::string>& ThemeIcons() {
    // A function-local static rather than a backend member, so the names survive InitToolkit and
    // any replacement of the backend.
    static std::set<std::string> icons;
    return icons;
}

// A window whose contents decide its size gets this one.
constexpr Geometry kNaturalSize{0, 0, 640, 480};

// Batch runs read this on standard error; the text is data, never a format.
// It may quote a server (a reply, a file name), so control bytes are written
// out rather than sent to the terminal; the body keeps its lines.
void Announce(std::string_view what, std::string_view title, std::string_view body, std::string_view buttons,
              int answer) {
    // For kind "info", title "T", body "B", buttons "OK" and answer 1 this writes "[info] T", a
    // newline, "B", a newline, then "[OK] -> 1" and a newline; an empty title, body or buttons
    // part is left out.
    std::string out = "[";
    out.append(what);
    out += "]";
    if (!title.empty()) {
        out += " ";
        out += ShowControlBytes(title, false);
    }
    out += "\n";
    if (!body.empty()) {
        out += ShowControlBytes(body, true);
        if (body.back() != '\n') out += "\n";
    }
    if (!buttons.empty()) {
        out += "[";
        out += ShowControlBytes(buttons, false);
        out += "]";
    }
    out += " -> " + std::to_string(answer) + "\n";
    std::fputs(out.c_str(), stderr);
}

// True only when the file's first eight bytes match the PNG signature; a file that is missing,
// unreadable or shorter than eight bytes gives false. O_NONBLOCK keeps the open from waiting on a
// FIFO.
bool LooksLikePng(const std::string& path) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) return false;
    unsigned char head[8] = {};
    return read(fd.Get(), head, sizeof head) == static_cast<ssize_t>(sizeof head) &&
           std::memcmp(head, kSignature, sizeof head) == 0;
}

}  // namespace

HeadlessBackend* Running() {
    // Null when no toolkit runs or the running backend is of another kind; the test API calls this
    // on each access, so it acts only while the headless backend is current.
    return ToolkitRunning() ? dynamic_cast<HeadlessBackend*>(&CurrentBackend()) : nullptr;
}

HeadlessBackend::HeadlessBackend() {
    // Adds to whatever was already queued in code before InitToolkit; nothing is cleared first.
    if (const char* answers = std::getenv("VORLIX_HEADLESS_ANSWERS")) QueueAnswersFromText(answers);
}

void HeadlessBackend::Sleep(std::span<pollfd> fds, int timeoutMs) {
    // A test standing in for the user acts while the program waits; the
    // wait then looks at what it did. (A copy: the stand-in may replace
    // itself.)
    if (const std::function<void()> user = UserStandIn(); user && !HasPendingInput()) {
        user();
        // The descriptors are still looked at, without sleeping: a stand-in
        // that waits for a window to appear must not hold up the sockets
        // that lead to it.
        poll(fds.data(), fds.size(), 0);
        return;
    }
    // Otherwise input only arrives from the test interface, never during a
    // sleep.
    // EINTR (a break signal) returns early; the wait looks again.
    poll(fds.data(), fds.size(), timeoutMs);
}

void HeadlessBackend::SetRawInputHook(WindowId window, RawInputHook hook) {
    if (Window* w = FindWindow(window)) w->hook = std::move(hook);
}

namespace {

// Every split group of `layout` with its children, each given the same
// share of a notional height.
void AddSplits(const Layout& layout, std::map<GadgetId, std::vector<int>>& splits) {
    // Each child starts at height 100, so a split with three children gets {100, 100, 100}. Groups
    // at any depth are visited, including those inside a split's children.
    constexpr int kChildHeight = 100;
    if (layout.splitId >= 0) splits[layout.splitId].assign(layout.children.size(), kChildHeight);
    for (const LayoutChild& child : layout.children)
        if (const auto* group = std::get_if<Layout>(&child.content)) AddSplits(*group, splits);
}

}  // namespace

// Empty for an unknown window or a gadget that is not a split group.
std::vector<int> HeadlessBackend::SplitSizes(WindowId window, GadgetId split) const {
    const Window* w = FindWindow(window);
    if (!w) return {};
    const auto it = w->splits.find(split);
    return it != w->splits.end() ? it->second : std::vector<int>{};
}

// Keeps the total fixed. The entries after the first are summed, with negatives counted as 0, and
// the first entry gets what remains, never below 0. With {100, 100, 100} and sizes {10, 50, 70},
// the total is 300 and the rest 120, giving {180, 50, 70}. {0, 200, 200} gives a first entry of 0.
// A list whose length differs from the split's, or an empty list, is ignored.
void HeadlessBackend::SetSplitSizes(WindowId window, GadgetId split, const std::vector<int>& sizes) {
    Window* w = FindWindow(window);
    if (!w) return;
    const auto it = w->splits.find(split);
    if (it == w->splits.end() || sizes.size() != it->second.size() || sizes.empty()) return;
    int total = 0;
    for (const int size : it->second) total += size;
    std::vector<int> set = sizes;
    int rest = 0;
    for (size_t i = 1; i < set.size(); ++i) rest += std::max(0, set[i]);
    set[0] = std::max(0, total - rest);
    it->second = std::move(set);
}

// A width or height of 0 or less becomes 640 or 480. When centreOver names an open window, the new
// window is centred on it: a 640x480 window over one at (100, 100) sized 800x600 gets left 180 and
// top 160. Otherwise left and top stay as given.
void HeadlessBackend::OpenWindow(WindowId window, const WindowSpec& spec) {
    Window w;
    AddSplits(spec.layout, w.splits);
    w.title = spec.title;
    w.geometry = spec.geometry;
    w.iconified = spec.iconified;
    if (w.geometry.width <= 0) w.geometry.width = kNaturalSize.width;
    if (w.geometry.height <= 0) w.geometry.height = kNaturalSize.height;
    if (const Window* over = FindWindow(spec.centreOver)) {
        if (spec.geometry.width <= 0 || spec.geometry.height <= 0) {
            w.geometry.width = kNaturalSize.width;
            w.geometry.height = kNaturalSize.height;
        }
        w.geometry.left = over->geometry.left + (over->geometry.width - w.geometry.width) / 2;
        w.geometry.top = over->geometry.top + (over->geometry.height - w.geometry.height) / 2;
    }
    // Opening an id that is already open replaces its data, including scroll positions and the
    // menu strip.
    windows_.insert_or_assign(window, std::move(w));
}

void HeadlessBackend::CloseWindow(WindowId window) { windows_.erase(window); }

void HeadlessBackend::SetWindowTitle(WindowId window, std::string_view title) {
    if (Window* w = FindWindow(window)) w->title = std::string(title);
}

std::string HeadlessBackend::WindowTitle(WindowId window) const {
    const Window* w = FindWindow(window);
    return w ? w->title : std::string();
}

// An iconified window reports no geometry.
bool HeadlessBackend::WindowGeometry(WindowId window, Geometry& out) const {
    const Window* w = FindWindow(window);
    if (!w || w->iconified) return false;
    out = w->geometry;
    return true;
}

void HeadlessBackend::SetBusyPointer(WindowId window, bool busy) {
    if (Window* w = FindWindow(window)) w->busy = busy;
}

// Returns false when the window is unknown or already in the requested state, here and in
// UniconifyWindow.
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

// Clamps the stored top to 0 through ShownCount minus 20 and stores it back: with 25 shown rows
// the top stays within 0 to 5, and with 20 or fewer it is always 0. A list that was never scrolled
// reads 0 through operator[] and gains an entry. An unknown window or list gives 0.
int HeadlessBackend::TopRow(WindowId window, GadgetId list) {
    Window* w = FindWindow(window);
    const ListModel* model = Windows().FindList(window, list);
    if (!w || !model) return 0;
    // Rows removed since the last scroll may have left it past the end.
    const int top = std::clamp(w->topRows[list], 0, std::max(0, model->ShownCount() - kVisibleRows));
    w->topRows[list] = top;
    return top;
}

void HeadlessBackend::SetTopRow(WindowId window, GadgetId list, int top) {
    if (Window* w = FindWindow(window)) {
        w->topRows[list] = top;
        // The value is stored unclamped and then clamped through TopRow, so callers may pass any
        // value.
        TopRow(window, list);
    }
}

void HeadlessBackend::ScrollList(WindowId window, GadgetId list, ScrollStep step, int count) {
    const ListModel* model = Windows().FindList(window, list);
    if (!model) return;
    int top = TopRow(window, list);
    switch (step) {
        case ScrollStep::LineUp: top -= count; break;
        case ScrollStep::LineDown: top += count; break;
        case ScrollStep::PageUp: top -= count * kVisibleRows; break;
        case ScrollStep::PageDown: top += count * kVisibleRows; break;
        case ScrollStep::Top: top = 0; break;
        // Asks for ShownCount as the top, which the clamp turns into the last full page: 45 shown
        // rows end at top 25.
        case ScrollStep::Bottom: top = model->ShownCount(); break;
    }
    SetTopRow(window, list, top);
}

// Scrolls as little as needed to show the row. A row above the top becomes the top; a row at or
// past top plus 20 becomes the last visible one, so position 30 with top 0 gives top 11. A row
// that is not shown (ShownRow negative) or an unknown list leaves the scroll alone.
void HeadlessBackend::ShowListRow(WindowId window, GadgetId list, size_t index) {
    const ListModel* model = Windows().FindList(window, list);
    const int position = model ? model->ShownRow(index) : -1;
    if (position < 0) return;
    int top = TopRow(window, list);
    if (position < top) top = position;
    if (position >= top + kVisibleRows) top = position - kVisibleRows + 1;
    SetTopRow(window, list, top);
}

int HeadlessBackend::ShowRequest(WindowId, const RequestSpec& spec) {
    const auto queued = TakeRequesterAnswer();
    // Button 0 answers when nothing is queued. A queued text is not used here, but its answer is
    // still consumed.
    const int answer = queued ? queued->button : 0;
    // Error and Warning get their own names; every other kind is announced as "info".
    const char* what = spec.kind == RequestKind::Error ? "error" : spec.kind == RequestKind::Warning ? "warning" : "info";
    Announce(what, spec.title, spec.body, spec.buttons, answer);
    RecordShown({ShownRequester::Kind::Choice, spec.title, spec.body, spec.buttons, {}, -1, false, answer,
                 spec.defaultPosition});
    return answer;
}

int HeadlessBackend::TextRequest(WindowId, const TextRequestSpec& spec, std::string& text) {
    const auto queued = TakeRequesterAnswer();
    const int answer = queued ? queued->button : 0;
    Announce("text", spec.title, spec.body, spec.buttons, answer);
    RecordShown({ShownRequester::Kind::Text, spec.title, spec.body, spec.buttons, spec.initial, spec.maxChars,
                 spec.hiddenTyping, answer});
    // A nonzero answer means one was queued, so queued is engaged here. The caller's text is
    // replaced by the queued text, or else by the starting text; button 0 leaves it as it was.
    if (answer != 0) text = queued->text ? *queued->text : spec.initial;
    return answer;
}

std::optional<FileRequestAnswer> HeadlessBackend::FileRequest(WindowId, const FileRequestSpec& spec) {
    auto queued = TakeFileAnswer();
    // An empty queue and a queued cancel both give none and are reported as 0.
    std::optional<FileRequestAnswer> answer = queued ? std::move(*queued) : std::nullopt;
    if (answer && spec.drawersOnly) answer->files.clear();
    // A drawer-only request drops any file names, and a single-select request keeps only the first
    // of several.
    if (answer && !spec.multiSelect && answer->files.size() > 1) answer->files.resize(1);
    Announce(spec.drawersOnly ? "drawer" : "file", spec.title, spec.drawer, {}, answer ? 1 : 0);
    // The record's body is the starting drawer and its initial is the starting file.
    RecordShown({ShownRequester::Kind::File, spec.title, spec.drawer, {}, spec.file, -1, false, answer ? 1 : 0});
    return answer;
}

std::optional<FontSpec> HeadlessBackend::FontRequest(WindowId, const std::string& title, const FontSpec& initial) {
    std::optional<FontSpec> answer = TakeFontAnswer();
    // Shown as the family and the point size, for example "Sans 10"; a queued font is returned
    // unchanged.
    const std::string shownFont = initial.family + " " + std::to_string(initial.pointSize);
    Announce("font", title, shownFont, {}, answer ? 1 : 0);
    RecordShown({ShownRequester::Kind::Font, title, shownFont, {}, {}, -1, false, answer ? 1 : 0});
    return answer;
}

bool HeadlessBackend::SetMenuStrip(WindowId window, const std::vector<MenuEntry>& entries) {
    Window* w = FindWindow(window);
    if (!w) return false;
    auto numbers = NumberMenuEntries(entries);
    // When NumberMenuEntries rejects the entries, the old strip stays and false is returned.
    if (!numbers) return false;
    w->menu = entries;
    w->menuNumbers = std::move(*numbers);
    w->menuChecked.clear();
    // menu, menuNumbers and menuChecked are parallel by index; only checkable entries start with a
    // check mark, taken from their checked flag.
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
    // A linear search that returns the first matching entry.
    for (size_t i = 0; i < w.menuNumbers.size(); ++i)
        if (w.menuNumbers[i] == number) return i;
    return std::nullopt;
}

void HeadlessBackend::SetMenuChecked(WindowId window, MenuNumber number, bool checked) {
    Window* w = FindWindow(window);
    if (!w) return;
    // Numbers that are unknown or belong to uncheckable entries are ignored.
    if (const auto i = MenuIndex(*w, number); i && w->menu[*i].checkable) w->menuChecked[*i] = checked;
}

void HeadlessBackend::SetMenuDisabled(WindowId window, MenuNumber number, bool disabled) {
    Window* w = FindWindow(window);
    if (!w) return;
    if (const auto i = MenuIndex(*w, number)) w->menu[*i].disabled = disabled;
}

bool HeadlessBackend::MenuChecked(WindowId window, MenuNumber number) const {
    const Window* w = FindWindow(window);
    if (!w) return false;
    const auto i = MenuIndex(*w, number);
    return i && w->menuChecked[*i];
}

uint64_t HeadlessBackend::MenuUserData(WindowId window, MenuNumber number) const {
    const Window* w = FindWindow(window);
    if (!w) return 0;
    const auto i = MenuIndex(*w, number);
    return i ? w->menu[*i].userData : 0;
}

ImageId HeadlessBackend::LoadImage(const std::string& path) {
    if (!LooksLikePng(path)) return kNoImage;
    // Ids count up from 1, are shared with theme images, and are not reused after FreeImage.
    const ImageId id = nextImage_++;
    images_.emplace(id, path);
    return id;
}

void SetThemeIcons(std::vector<std::string> names) {
    ThemeIcons() = std::set<std::string>(std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
}

ImageId HeadlessBackend::LoadThemeImage(const std::string& name, bool selected) {
    // Only names given to SetThemeIcons load; the recorded source notes whether the selected form
    // was asked for.
    if (!ThemeIcons().contains(name)) return kNoImage;
    const ImageId id = nextImage_++;
    images_.emplace(id, "theme:" + name + (selected ? ":selected" : ""));
    return id;
}

void HeadlessBackend::FreeImage(ImageId image) { images_.erase(image); }

std::string HeadlessBackend::ImageSource(ImageId image) const {
    const auto it = images_.find(image);
    return it == images_.end() ? std::string() : it->second;
}

bool HeadlessBackend::ShowHelpPage(const std::string& url) {
    helpPage_ = url;
    // Always succeeds; ShownHelpPage reads the stored URL back.
    return true;
}

Window* HeadlessBackend::FindWindow(WindowId window) {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

const Window* HeadlessBackend::FindWindow(WindowId window) const {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

}  // namespace headless

}  // namespace vorlix::toolkit
