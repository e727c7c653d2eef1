#pragma once
// What a window-toolkit backend provides. The program is written against
// the free functions of Window.h, ListView.h, Events.h, Requests.h,
// Menus.h and Images.h, which forward to the running backend; `headless`
// and `qt` implement this class. Without a running backend the forwarders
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
    virtual bool HasPendingInput() const = 0;
    virtual bool NextEvent(WindowId window, InputEvent& out) = 0;
    virtual void SetRawInputHook(WindowId window, RawInputHook hook) = 0;

    virtual WindowId OpenWindow(const WindowSpec& spec) = 0;
    virtual void CloseWindow(WindowId window) = 0;
    virtual bool WindowExists(WindowId window) const = 0;
    virtual void SetWindowTitle(WindowId window, std::string_view title) = 0;
    virtual std::string WindowTitle(WindowId window) const = 0;
    virtual bool WindowGeometry(WindowId window, Geometry& out) const = 0;
    virtual void SetBusyPointer(WindowId window, bool busy) = 0;
    virtual bool IconifyWindow(WindowId window) = 0;
    virtual bool UniconifyWindow(WindowId window) = 0;
    virtual bool WindowIconified(WindowId window) const = 0;
    virtual void WindowToFront(WindowId window) = 0;

    virtual void SetGadgetDisabled(WindowId window, GadgetId gadget, bool disabled) = 0;
    virtual bool GadgetDisabled(WindowId window, GadgetId gadget) const = 0;
    virtual void SetGadgetText(WindowId window, GadgetId gadget, std::string_view text) = 0;
    virtual std::string GadgetText(WindowId window, GadgetId gadget) const = 0;
    virtual void SetGadgetValue(WindowId window, GadgetId gadget, int64_t value) = 0;
    virtual int64_t GadgetValue(WindowId window, GadgetId gadget) const = 0;
    virtual void SetGaugeMaximum(WindowId window, GadgetId gadget, int64_t maximum) = 0;
    virtual void SetChooserChoices(WindowId window, GadgetId gadget, const std::vector<std::string>& choices) = 0;
    virtual void SetGadgetFont(WindowId window, GadgetId gadget, const FontSpec& font) = 0;
    virtual FontSpec GadgetFont(WindowId window, GadgetId gadget) const = 0;
    virtual void SetToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button, bool disabled) = 0;
    virtual bool ToolbarButtonDisabled(WindowId window, GadgetId toolbar, int button) const = 0;
    // A copy of the gadget's description as last set, or none.
    virtual std::optional<GadgetSpec> GadgetSpecOf(WindowId window, GadgetId gadget) const = 0;

    virtual void AttachList(WindowId window, GadgetId list, RowList* rows, const std::vector<ListColumn>& columns,
                            const AttachOptions& options) = 0;
    virtual void DetachList(WindowId window, GadgetId list) = 0;
    virtual RowList* AttachedRows(WindowId window, GadgetId list) const = 0;
    virtual void AppendRow(WindowId window, GadgetId list, ListRow row) = 0;
    virtual void RemoveRow(WindowId window, GadgetId list, size_t index) = 0;
    virtual void TagAllRows(WindowId window, GadgetId list, bool tagged) = 0;
    virtual void ScrollList(WindowId window, GadgetId list, ScrollStep step, int count) = 0;
    virtual void ShowListRow(WindowId window, GadgetId list, size_t index) = 0;

    virtual int ShowRequest(WindowId parent, const RequestSpec& spec) = 0;
    virtual int TextRequest(WindowId parent, const TextRequestSpec& spec, std::string& text) = 0;
    virtual std::optional<FileRequestAnswer> FileRequest(WindowId parent, const FileRequestSpec& spec) = 0;
    virtual std::optional<FontSpec> FontRequest(WindowId parent, const std::string& title,
                                                const FontSpec& initial) = 0;

    virtual bool SetMenuStrip(WindowId window, const std::vector<MenuEntry>& entries) = 0;
    virtual void ClearMenuStrip(WindowId window) = 0;
    virtual void SetMenuChecked(WindowId window, MenuNumber number, bool checked) = 0;
    virtual bool MenuChecked(WindowId window, MenuNumber number) const = 0;
    virtual void* MenuUserData(WindowId window, MenuNumber number) const = 0;

    virtual ImageId LoadImage(const std::string& path) = 0;
    virtual void FreeImage(ImageId image) = 0;
};

// Makes a backend, or returns null when it cannot start (no display).
// Must not end the process.
using BackendFactory = std::unique_ptr<Backend> (*)(int& argc, char** argv);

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
