/*
 * Keeps at most one connect window, whose id lives in a file-level variable. The window holds a
 * site display, a status display and an Abort button. Opening replaces any window already open,
 * and every other call checks the id first, so each does nothing once the window is closed. While
 * a connect runs, the session pushes text through SetConnectStatus and polls ConnectWindowInput
 * for a cancel.
 */
#include "ui/ConnectWindow.h"

#include <string>

#include "core/SessionWindowHooks.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "ui/toolkit/Events.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

namespace {

namespace tk = toolkit;

// Minimum width of the status display, in digit widths; the display starts as a single blank.
constexpr int kStatusWidth = 30;
constexpr const char* kHelpNode = "CONNECTWINDOW";

// kNoWindow while closed; OpenConnectWindow sets it and CloseConnectWindow resets it.
tk::WindowId connectWindow = tk::kNoWindow;

tk::GadgetSpec TextDisplay(tk::GadgetId id, std::string text, int minWidthDigits) {
    tk::GadgetSpec spec = tk::Label(std::move(text));
    spec.id = id;
    spec.minWidthDigits = minWidthDigits;
    return spec;
}

tk::Layout BuildLayout(std::string_view site) {
    tk::Layout layout;
    // A display never shows an empty text as a gap in the layout.
    layout.children.push_back(tk::Child(TextDisplay(GID_CONNECT_SITE, site.empty() ? " " : std::string(site), 0),
                                        GetString(MSG_CONNECT_SITE_LABEL), 1));
    layout.children.push_back(tk::Child(TextDisplay(GID_CONNECT_STATUS, " ", kStatusWidth),
                                        GetString(MSG_CONNECT_STATUS_LABEL), 1));
    layout.children.push_back(tk::Child(tk::Button(GID_CONNECT_ABORT, GetString(MSG_ABORT))));
    return layout;
}

// Only the Help key is taken; any other key returns false and this hook leaves it unhandled.
bool HandleRawInput(const tk::RawInput& input) {
    if (input.key != tk::RawKey::Help) return false;
    SessionShowHelp(kHelpNode);
    return true;
}

}  // namespace

bool OpenConnectWindow(std::string_view site, tk::WindowId over) {
    // A second open closes the first, so there is only ever one window and one id.
    if (connectWindow != tk::kNoWindow) CloseConnectWindow();
    tk::WindowSpec spec;
    spec.title = GetString(MSG_CONNECT_WINDOW_TITLE);
    spec.centreOver = over;
    spec.layout = BuildLayout(site);
    connectWindow = tk::OpenWindow(spec);
    // On failure the id stays kNoWindow, so the status, abort and input calls do nothing.
    if (connectWindow == tk::kNoWindow) return false;
    tk::SetRawInputHook(connectWindow, HandleRawInput);
    tk::WindowToFront(connectWindow);
    return true;
}

void CloseConnectWindow() {
    if (connectWindow == tk::kNoWindow) return;
    tk::CloseWindow(connectWindow);
    connectWindow = tk::kNoWindow;
}

bool ConnectWindowOpen() { return connectWindow != tk::kNoWindow; }

tk::WindowId ConnectWindowId() { return connectWindow; }

void SetConnectStatus(std::string_view status) {
    if (connectWindow != tk::kNoWindow) tk::SetGadgetText(connectWindow, GID_CONNECT_STATUS, status);
}

void DisableConnectAbort() {
    if (connectWindow != tk::kNoWindow) tk::SetGadgetDisabled(connectWindow, GID_CONNECT_ABORT, true);
}

bool ConnectWindowInput() {
    bool cancel = false;
    tk::InputEvent event;
    // Drains every queued event even after a cancel is seen, so none is left over for the next
    // poll.
    while (connectWindow != tk::kNoWindow && tk::NextEvent(connectWindow, event)) {
        if (event.cls == tk::EventClass::Close || event.cls == tk::EventClass::GadgetUp) cancel = true;
    }
    return cancel;
}

}  // namespace vorlix
