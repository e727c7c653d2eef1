#pragma once
// The headless backend's data: shared by the backend and its test API.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/toolkit/Backend.h"
#include "ui/toolkit/headless/Headless.h"

namespace vorlix::toolkit::headless {

// What the headless backend "draws": everything but the gadgets, which live
// in the shared state.
struct Window {
    std::string title;
    Geometry geometry;
    bool busy = false;
    bool iconified = false;
    std::map<GadgetId, int> topRows;  // list views: first visible shown row
    std::map<GadgetId, std::vector<int>> splits;  // split groups: their children's heights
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
    void SetRawInputHook(WindowId window, RawInputHook hook) override;

    void OpenWindow(WindowId window, const WindowSpec& spec) override;
    void CloseWindow(WindowId window) override;
    void SetWindowTitle(WindowId window, std::string_view title) override;
    std::string WindowTitle(WindowId window) const override;
    bool WindowGeometry(WindowId window, Geometry& out) const override;
    void SetBusyPointer(WindowId window, bool busy) override;
    bool IconifyWindow(WindowId window) override;
    bool UniconifyWindow(WindowId window) override;
    bool WindowIconified(WindowId window) const override;
    void WindowToFront(WindowId) override {}

    // The state is all there is to see.
    void DrawGadget(WindowId, GadgetId, GadgetPart) override {}
    void ScrollList(WindowId window, GadgetId list, ScrollStep step, int count) override;
    void ShowListRow(WindowId window, GadgetId list, size_t index) override;
    int ListPageRows(WindowId, GadgetId) const override { return kVisibleRows; }
    std::vector<int> SplitSizes(WindowId window, GadgetId split) const override;
    void SetSplitSizes(WindowId window, GadgetId split, const std::vector<int>& sizes) override;

    int ShowRequest(WindowId parent, const RequestSpec& spec) override;
    int TextRequest(WindowId parent, const TextRequestSpec& spec, std::string& text) override;
    std::optional<FileRequestAnswer> FileRequest(WindowId parent, const FileRequestSpec& spec) override;
    std::optional<FontSpec> FontRequest(WindowId parent, const std::string& title, const FontSpec& initial) override;
    FontSpec DefaultFont() const override { return kHeadlessDefaultFont; }

    bool SetMenuStrip(WindowId window, const std::vector<MenuEntry>& entries) override;
    void ClearMenuStrip(WindowId window) override;
    void SetMenuChecked(WindowId window, MenuNumber number, bool checked) override;
    void SetMenuDisabled(WindowId window, MenuNumber number, bool disabled) override;
    bool MenuChecked(WindowId window, MenuNumber number) const override;
    uint64_t MenuUserData(WindowId window, MenuNumber number) const override;

    ImageId LoadImage(const std::string& path) override;
    ImageId LoadThemeImage(const std::string& name, bool selected) override;
    void FreeImage(ImageId image) override;

    // The help window shows nothing; the page is kept for the tests.
    bool ShowHelpPage(const std::string& url) override;
    const std::string& HelpPage() const { return helpPage_; }

    // Silent; the rings are counted for the tests.
    void Beep() override { ++beeps_; }
    int Beeps() const { return beeps_; }

    // For the test API.
    Window* FindWindow(WindowId window);
    const Window* FindWindow(WindowId window) const;
    std::optional<size_t> MenuIndex(const Window& w, MenuNumber number) const;
    // The first visible shown row of a list view, within its rows.
    int TopRow(WindowId window, GadgetId list);
    // The path or "theme:NAME" ("theme:NAME:selected") an image came from.
    std::string ImageSource(ImageId image) const;

private:
    void SetTopRow(WindowId window, GadgetId list, int top);

    std::map<WindowId, Window> windows_;
    std::map<ImageId, std::string> images_;
    ImageId nextImage_ = 1;
    std::string helpPage_;
    int beeps_ = 0;
};

// The backend when it is the running one, else null.
HeadlessBackend* Running();

}  // namespace vorlix::toolkit::headless
