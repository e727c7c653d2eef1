#pragma once
// What a window-toolkit backend provides. The program is written against
// the free functions of Window.h, ListView.h, Events.h, Requests.h, HelpPage.h,
// Menus.h and Images.h. Gadgets, lists and input queues live once in the
// shared state (WindowState.h), which applies every rule; the backend only
// draws that state and reports the user's input into it. `headless` and
// `qt` implement this class. Without a running backend the free functions
// do nothing and return empty values, so logic can be tested bare.
#include <poll.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit/Events.h"
#include "ui/toolkit/ListView.h"
#include "ui/toolkit/Menus.h"
#include "ui/toolkit/Requests.h"
#include "ui/toolkit/Window.h"
#include "ui/toolkit/WindowState.h"

namespace vorlix::toolkit {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;

    // Blocks until one of `fds` is ready (revents filled), an input event is
    // queued during the sleep, or `timeoutMs` passes (-1: no limit). Events
    // already waiting do not end it: a wait that does not take window input
    // (a reply being read) must not spin on them. Entries with fd -1 are
    // skipped.
    virtual void Sleep(std::span<pollfd> fds, int timeoutMs) = 0;
    // True while input events wait to be fetched.
    bool HasPendingInput() const { return windows_.EventCount() > 0; }
    virtual void SetRawInputHook(WindowId window, RawInputHook hook) = 0;

    // Windows()'s entry for `window` already holds its gadgets.
    virtual void OpenWindow(WindowId window, const WindowSpec& spec) = 0;
    // Called before the window's entry goes: no list may be read after it.
    virtual void CloseWindow(WindowId window) = 0;
    virtual void SetWindowTitle(WindowId window, std::string_view title) = 0;
    virtual std::string WindowTitle(WindowId window) const = 0;
    virtual bool WindowGeometry(WindowId window, Geometry& out) const = 0;
    virtual void SetBusyPointer(WindowId window, bool busy) = 0;
    virtual bool IconifyWindow(WindowId window) = 0;
    virtual bool UniconifyWindow(WindowId window) = 0;
    virtual bool WindowIconified(WindowId window) const = 0;
    virtual void WindowToFront(WindowId window) = 0;
    // Off the screen without an icon (AppPort.h); a backend without that
    // distinction iconifies.
    virtual bool HideWindow(WindowId window) { return IconifyWindow(window); }

    // Shows `part` of the gadget as Windows() now holds it.
    virtual void DrawGadget(WindowId window, GadgetId gadget, GadgetPart part) = 0;
    // Moves a list view's visible part; the rows come from its ListModel.
    virtual void ScrollList(WindowId window, GadgetId list, ScrollStep step, int count) = 0;
    virtual void ShowListRow(WindowId window, GadgetId list, size_t index) = 0;
    // A split group's children heights (Window.h).
    virtual std::vector<int> SplitSizes(WindowId window, GadgetId split) const = 0;
    virtual void SetSplitSizes(WindowId window, GadgetId split, const std::vector<int>& sizes) = 0;
    // How many rows the list view shows at once (a page).
    virtual int ListPageRows(WindowId window, GadgetId list) const = 0;

    virtual int ShowRequest(WindowId parent, const RequestSpec& spec) = 0;
    virtual int TextRequest(WindowId parent, const TextRequestSpec& spec, std::string& text) = 0;
    virtual std::optional<FileRequestAnswer> FileRequest(WindowId parent, const FileRequestSpec& spec) = 0;
    virtual std::optional<FontSpec> FontRequest(WindowId parent, const std::string& title,
                                                const FontSpec& initial) = 0;
    // The font gadgets use when none is given, by family and point size.
    virtual FontSpec DefaultFont() const = 0;

    virtual bool SetMenuStrip(WindowId window, const std::vector<MenuEntry>& entries) = 0;
    virtual void ClearMenuStrip(WindowId window) = 0;
    virtual void SetMenuChecked(WindowId window, MenuNumber number, bool checked) = 0;
    virtual void SetMenuDisabled(WindowId window, MenuNumber number, bool disabled) = 0;
    virtual bool MenuChecked(WindowId window, MenuNumber number) const = 0;
    virtual uint64_t MenuUserData(WindowId window, MenuNumber number) const = 0;

    virtual ImageId LoadImage(const std::string& path) = 0;
    virtual ImageId LoadThemeImage(const std::string& name, bool selected) = 0;
    virtual void FreeImage(ImageId image) = 0;

    // The help window (HelpPage.h).
    virtual bool ShowHelpPage(const std::string& url) = 0;

    // The desktop's bell (Bell.h); silent by default.
    virtual void Beep() {}

    // The desktop's application interface (AppPort.h); none by default.
    virtual bool OpenAppPort(const std::string& /*appId*/) { return false; }

    // The windows' shared state: gadgets, lists and queued input.
    WindowTable& Windows() { return windows_; }
    const WindowTable& Windows() const { return windows_; }

private:
    WindowTable windows_;
};

// Makes a backend, or returns null when it cannot start (no display).
// Ends the process only where the window system itself would (Qt finding
// the display gone after all): then as ReportNoDisplay() and
// kNoDisplayExitStatus say.
using BackendFactory = std::unique_ptr<Backend> (*)(int& argc, char** argv);

// The exit status of a program that found no window system.
inline constexpr int kNoDisplayExitStatus = 20;
// Tells the user on standard error that no window system answered.
void ReportNoDisplay();

// Makes a backend available under `name` ("qt"). The program's entry point
// registers the backends linked into it; the headless one is built in.
void RegisterBackendFactory(std::string_view name, BackendFactory factory);

// Chooses the backend: VORLIX_UI=headless selects the headless one,
// anything else the "qt" one. Returns false when no backend could be
// started (none registered, or no display). `argc` must outlive the toolkit.
bool InitToolkit(int& argc, char** argv);
// Closes every window and ends the backend; InitToolkit may run again.
void ShutdownToolkit();
Backend& CurrentBackend();
bool ToolkitRunning();
bool IsHeadless();

}  // namespace vorlix::toolkit
