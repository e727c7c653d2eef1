#pragma once
// The headless backend's data: shared by the backend and its test API.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/toolkit/Backend.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix::toolkit::headless {

struct Gadget {
    GadgetSpec spec;  // kind, limits, requester title; `text`/`value` kept current
    RowList* rows = nullptr;
    std::vector<ListColumn> columns;
    int topRow = 0;
};

struct Window {
    std::string title;
    Geometry geometry;
    bool busy = false;
    bool iconified = false;
    std::map<GadgetId, Gadget> gadgets;
    std::deque<InputEvent> queue;
    std::vector<MenuEntry> menu;
    std::vector<MenuNumber> menuNumbers;
    std::vector<bool> menuChecked;
    RawInputHook hook;
};

// Rows a list view shows at a time; scrolling by pages uses it.
constexpr int kVisibleRows = 20;

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend();
    const char* Name() const override { return "headless"; }

    void Sleep(std::span<pollfd> fds, int timeoutMs) override;
    bool HasPendingInput() const override;
    bool NextEvent(WindowId window, InputEvent& out) override;
    void SetRawInputHook(WindowId window, RawInputHook hook) override;

    WindowId OpenWindow(const WindowSpec& spec) override;
    void CloseWindow(WindowId window) override;
    bool WindowExists(WindowId window) const override;
    void SetWindowTitle(WindowId window, std::string_view title) override;
    std::string WindowTitle(WindowId window) const override;
    bool WindowGeometry(WindowId window, Geometry& out) const override;
    void SetBusyPointer(WindowId window, bool busy) override;
    bool IconifyWindow(WindowId window) override;
    bool UniconifyWindow(WindowId window) override;
    bool WindowIconified(WindowId window) const override;
    void WindowToFront(WindowId) override {}

    void SetGadgetDisabled(WindowId window, GadgetId gadget, bool disabled) override;
    bool GadgetDisabled(WindowId window, GadgetId gadget) const override;
    void SetGadgetText(WindowId window, GadgetId gadget, std::string_view text) override;
    std::string GadgetText(WindowId window, GadgetId gadget) const override;
    void SetGadgetValue(WindowId window, GadgetId gadget, int64_t value) override;
    int64_t GadgetValue(WindowId window, GadgetId gadget) const override;
    void SetGaugeMaximum(WindowId window, GadgetId gadget, int64_t maximum) override;
    void SetChooserChoices(WindowId window, GadgetId gadget, const std::vector<std::string>& choices) override;
    void SetGadgetFont(WindowId window, GadgetId gadget, const FontSpec& font) override;
    FontSpec GadgetFont(WindowId window, GadgetId gadget) const override;
    void SetToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button, bool disabled) override;
    bool ToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button) const override;
    std::optional<GadgetSpec> GadgetSpecOf(WindowId window, GadgetId gadget) const override;

    void AttachList(WindowId window, GadgetId list, RowList* rows, const std::vector<ListColumn>& columns,
                    const AttachOptions& options) override;
    void DetachList(WindowId window, GadgetId list) override;
    RowList* AttachedRows(WindowId window, GadgetId list) const override;
    void AppendRow(WindowId window, GadgetId list, ListRow row) override;
    void RemoveRow(WindowId window, GadgetId list, size_t index) override;
    void TagAllRows(WindowId window, GadgetId list, bool tagged) override;
    void ScrollList(WindowId window, GadgetId list, ScrollStep step, int count) override;
    void ShowListRow(WindowId window, GadgetId list, size_t index) override;

    int ShowRequest(WindowId parent, const RequestSpec& spec) override;
    int TextRequest(WindowId parent, const TextRequestSpec& spec, std::string& text) override;
    std::optional<FileRequestAnswer> FileRequest(WindowId parent, const FileRequestSpec& spec) override;
    std::optional<FontSpec> FontRequest(WindowId parent, const std::string& title, const FontSpec& initial) override;

    bool SetMenuStrip(WindowId window, const std::vector<MenuEntry>& entries) override;
    void ClearMenuStrip(WindowId window) override;
    void SetMenuChecked(WindowId window, MenuNumber number, bool checked) override;
    bool MenuChecked(WindowId window, MenuNumber number) const override;
    void* MenuUserData(WindowId window, MenuNumber number) const override;

    ImageId LoadImage(const std::string& path) override;
    void FreeImage(ImageId image) override;

    // For the test API.
    Window* FindWindow(WindowId window);
    const Window* FindWindow(WindowId window) const;
    Gadget* FindGadget(WindowId window, GadgetId gadget);
    const Gadget* FindGadget(WindowId window, GadgetId gadget) const;
    std::vector<WindowId> WindowIds() const;
    std::optional<size_t> MenuIndex(const Window& w, MenuNumber number) const;

private:
    void AddGadgets(Window& w, const Layout& layout);

    std::map<WindowId, Window> windows_;
    WindowId nextWindow_ = 1;
    std::map<ImageId, std::string> images_;
    ImageId nextImage_ = 1;
};

// The backend when it is the running one, else null.
HeadlessBackend* Running();

}  // namespace vorlix::toolkit::headless
