/*
 * Drives the transfer progress window, which batch transfers open, update and poll through the
 * hooks that TransferWindowForBatches returns. At most one window exists, held in transferWindow,
 * and every update is dropped while it is closed. bytesDone and bytesTotal are file-wide so the
 * gauge text can be redrawn whenever the level changes. Input is polled rather than waited for:
 * ServeTransferInput serves the main window through the hooks, then drains this window's events,
 * turning a close or the abort button into an abort.
 */
#include "ui/TransferWindow.h"

#include <string>

#include "platform/BreakSignals.h"
#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/Wait.h"
#include "transfer/TransferStats.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/Events.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

namespace {

namespace tk = toolkit;

constexpr int kNameWidth = 35;
constexpr int kTimeLeftWidth = 9;
constexpr int kCpsWidth = 10;
constexpr int kGaugeWidth = 25;
constexpr int64_t kGaugeFull = 100;
constexpr const char* kHelpNode = "TRANSFERWINDOW";

// The main window, help and main window input come from these hooks; an unset hook is skipped.
TransferWindowHooks hooks;
tk::WindowId transferWindow = tk::kNoWindow;
// The pair the gauge's text shows.
int64_t bytesDone = 0;
int64_t bytesTotal = 0;

// A long path would widen the window past the screen: its middle goes, so
// the drawer it starts in and the file's name stay readable.
constexpr size_t kShownPathChars = 60;

// True for a UTF-8 continuation byte (10xxxxxx), so counting the other bytes counts characters.
bool Continues(char byte) { return (static_cast<unsigned char>(byte) & 0xc0) == 0x80; }

// Keeps maxChars characters in all: the front part, one mark character and the back part. Example:
// 60 gives keepFront 29 and keepBack 30, so a 100-character path shows its first 29 and last 30
// characters around the mark.
std::string CutInTheMiddle(std::string_view text, size_t maxChars) {
    size_t chars = 0;
    for (const char byte : text)
        if (!Continues(byte)) ++chars;
    if (chars <= maxChars) return std::string(text);
    const size_t keepFront = (maxChars - 1) / 2;
    const size_t keepBack = maxChars - 1 - keepFront;
    // Byte offsets of the kept characters' ends, never inside a character.
    size_t front = 0;
    // Stops on the lead byte of character keepFront, counting from 0, so the front part ends just
    // before it.
    for (size_t seen = 0; front < text.size(); ++front)
        if (!Continues(text[front]) && seen++ == keepFront) break;
    size_t back = text.size();
    // Walks back to the lead byte of the keepBack-th character from the end, so substr(back)
    // starts on a whole character.
    for (size_t seen = 0; back > 0;) {
        --back;
        if (!Continues(text[back]) && ++seen == keepBack) break;
    }
    return std::string(text.substr(0, front)) + "\u2026" + std::string(text.substr(back));
}

tk::GadgetSpec TextDisplay(tk::GadgetId id, std::string text, int minWidthDigits) {
    tk::GadgetSpec spec = tk::Label(std::move(text));
    spec.id = id;
    spec.minWidthDigits = minWidthDigits;
    return spec;
}

tk::Layout BuildLayout() {
    tk::Layout layout;
    layout.children.push_back(
        tk::Child(TextDisplay(GID_TRANSFER_REMOTE, " ", kNameWidth), GetString(MSG_REMOTE_FILE), 1));
    layout.children.push_back(
        tk::Child(TextDisplay(GID_TRANSFER_LOCAL, " ", kNameWidth), GetString(MSG_LOCAL_FILE), 1));

    tk::Layout rateRow;
    rateRow.orientation = tk::Orientation::Horizontal;
    rateRow.children.push_back(tk::Child(TextDisplay(GID_TRANSFER_TIMELEFT, "00:00:00", kTimeLeftWidth),
                                         GetString(MSG_TIME_LEFT), 1));
    rateRow.children.push_back(
        tk::Child(TextDisplay(GID_TRANSFER_CPS, " ", kCpsWidth), GetString(MSG_CPS), 1));
    layout.children.push_back(tk::Child(std::move(rateRow)));

    tk::GadgetSpec gauge = tk::Gauge(GID_TRANSFER_GAUGE, kGaugeFull);
    gauge.text = FormatGaugeText(0, 0);
    gauge.minWidthDigits = kGaugeWidth;
    layout.children.push_back(tk::Child(std::move(gauge), GetString(MSG_DATA_TRANSFERRED), 1));

    layout.children.push_back(tk::Child(tk::Button(GID_TRANSFER_ABORT, GetString(MSG_ABORT_TRANSFER))));
    return layout;
}

// Without a mainWindow hook there is no main window to centre over or iconify.
tk::WindowId MainWindow() { return hooks.mainWindow ? hooks.mainWindow() : tk::kNoWindow; }

void ShowGauge(int64_t level) {
    tk::SetGadgetValue(transferWindow, GID_TRANSFER_GAUGE, level);
    // The text comes from the file-wide byte counts, so those must be set before this is called.
    tk::SetGadgetText(transferWindow, GID_TRANSFER_GAUGE, FormatGaugeText(bytesDone, bytesTotal));
}

// The window's iconify gadget hides the main window, or brings it back.
void ToggleMainWindow() {
    const tk::WindowId main = MainWindow();
    if (main == tk::kNoWindow) return;
    // The front call runs only when the main window really came back, keeping the transfer window
    // above it.
    if (!tk::WindowIconified(main)) {
        tk::IconifyWindow(main);
    } else if (tk::UniconifyWindow(main)) {
        tk::WindowToFront(transferWindow);
    }
}

bool HandleRawInput(const tk::RawInput& input) {
    // Only Help is taken; every other key goes on to the window.
    if (input.key != tk::RawKey::Help) return false;
    if (hooks.showHelp) hooks.showHelp(kHelpNode);
    return true;
}

}  // namespace

void SetTransferWindowHooks(const TransferWindowHooks& installed) { hooks = installed; }

tk::WindowId OpenTransferWindow() {
    // A second open returns the window already there and leaves its counts alone.
    if (transferWindow != tk::kNoWindow) return transferWindow;
    bytesDone = 0;
    bytesTotal = 0;
    tk::WindowSpec spec;
    spec.title = FormatTransferTitle({});
    spec.iconifyGadget = true;
    spec.centreOver = MainWindow();
    spec.layout = BuildLayout();
    transferWindow = tk::OpenWindow(spec);
    if (transferWindow == tk::kNoWindow) return tk::kNoWindow;
    tk::SetRawInputHook(transferWindow, HandleRawInput);
    tk::WindowToFront(transferWindow);
    return transferWindow;
}

void CloseTransferWindow() {
    if (transferWindow == tk::kNoWindow) return;
    tk::CloseWindow(transferWindow);
    transferWindow = tk::kNoWindow;
}

bool TransferWindowOpen() { return transferWindow != tk::kNoWindow; }

tk::WindowId TransferWindowId() { return transferWindow; }

void SetTransferTitle(const FilesLeft& left) {
    if (transferWindow != tk::kNoWindow) tk::SetWindowTitle(transferWindow, FormatTransferTitle(left));
}

void SetTreeTitle(const TreeFiles& files) {
    if (transferWindow != tk::kNoWindow) tk::SetWindowTitle(transferWindow, FormatTreeTitle(files));
}

void SetTransferFile(std::string_view remoteName, std::string_view localName, int64_t total) {
    if (transferWindow == tk::kNoWindow) return;
    tk::SetGadgetText(transferWindow, GID_TRANSFER_REMOTE, remoteName);
    // The remote name is shown whole; only the local path is shortened to kShownPathChars
    // characters.
    tk::SetGadgetText(transferWindow, GID_TRANSFER_LOCAL, CutInTheMiddle(localName, kShownPathChars));
    tk::SetGadgetText(transferWindow, GID_TRANSFER_CPS, FormatRate(0));
    bytesDone = 0;
    bytesTotal = total;
    ShowGauge(0);
}

void SetTransferTotal(int64_t total) {
    // The counts change even with the window closed; only the gauge text is redrawn, and its level
    // stays.
    bytesDone = 0;
    bytesTotal = total;
    if (transferWindow != tk::kNoWindow)
        tk::SetGadgetText(transferWindow, GID_TRANSFER_GAUGE, FormatGaugeText(bytesDone, bytesTotal));
}

void ResetTransferProgress() {
    bytesDone = 0;
    bytesTotal = 0;
}

void UpdateTransferStats(int64_t done, int64_t restart, int64_t total, int64_t elapsed) {
    if (transferWindow == tk::kNoWindow) return;
    const TransferStats stats = ComputeTransferStats(done, restart, total, elapsed);
    tk::SetGadgetText(transferWindow, GID_TRANSFER_CPS, FormatRate(stats.rate));
    tk::SetGadgetText(transferWindow, GID_TRANSFER_TIMELEFT, FormatTimeLeft(stats.secondsLeft));
    bytesDone = done;
    bytesTotal = total;
    ShowGauge(stats.gaugeLevel);
}

bool PollTransferWindow() {
    bool abort = false;
    tk::InputEvent event;
    while (transferWindow != tk::kNoWindow && tk::NextEvent(transferWindow, event)) {
        switch (event.cls) {
            case tk::EventClass::Close:
                abort = true;
                break;
            case tk::EventClass::GadgetUp:
                if (event.gadget == GID_TRANSFER_ABORT) abort = true;
                break;
            case tk::EventClass::Iconify:
                ToggleMainWindow();
                break;
            default:
                break;
        }
    }
    return abort;
}

bool ServeTransferInput(uint32_t signals) {
    // Wakes with none of the operation's input signals leave both windows alone. The main window
    // is served first, but this window is always polled, so its events are drained even when the
    // main window asked to quit.
    if (!(signals & kOperationInputSignals)) return false;
    const bool quit = hooks.serveMainWindow != nullptr && hooks.serveMainWindow(signals);
    return PollTransferWindow() || quit;
}

void WaitAfterFailedBatch(bool quiet) {
    if (transferWindow == tk::kNoWindow) return;
    // The abort button is greyed while the window stays up showing the failed batch; a quiet wait
    // closes the window at once.
    tk::SetGadgetDisabled(transferWindow, GID_TRANSFER_ABORT, true);
    while (!quiet) {
        const WaitResult woke = Wait(kOperationInputSignals | SIG_BREAK_C);
        // A break signal is passed on as a raised break and ends the wait, as does an abort or
        // quit from the served input.
        if (woke.signals & SIG_BREAK_C) {
            RaiseBreaks(BREAK_C);
            break;
        }
        if (ServeTransferInput(woke.signals)) break;
    }
    CloseTransferWindow();
}

BatchWindowHooks TransferWindowForBatches() {
    return {.open = [] { return OpenTransferWindow() != tk::kNoWindow; },
            .close = &CloseTransferWindow,
            .isOpen = &TransferWindowOpen,
            .setTitle = &SetTransferTitle,
            .setTreeTitle = &SetTreeTitle,
            .setFile = &SetTransferFile,
            .resetProgress = &ResetTransferProgress,
            .setTotal = &SetTransferTotal,
            .updateStats = &UpdateTransferStats,
            .serveInput = &ServeTransferInput,
            // Headless there is no user to close the window.
            .waitAfterFailure = [](bool quiet) { WaitAfterFailedBatch(quiet || tk::IsHeadless()); }};
}

}  // namespace vorlix
