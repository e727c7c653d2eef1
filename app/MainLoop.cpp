/*
 * Opens the main window, reports a settings problem, connects to a site named at start-up, then
 * waits until the program is to end; afterwards it disconnects, stores the window geometry and
 * sort order into the settings and closes the window. Each pass waits once on the window, script,
 * app and break signals plus, while connected, the control socket.
 */
#include "app/MainLoop.h"

#include <cstdio>

#include "arexx/ScriptPort.h"
#include "core/Operation.h"
#include "core/ServicePort.h"
#include "core/Session.h"
#include "core/SiteArgument.h"
#include "core/StartupOptions.h"
#include "core/StartupSettings.h"
#include "ftp/ConnectionEnd.h"
#include "core/SessionState.h"
#include "ftp/ControlConnection.h"
#include "settings/SortMode.h"
#include "settings/Settings.h"
#include "ui/AppMessages.h"
#include "ui/MainWindow.h"
#include "platform/Wait.h"
#include "ui/Requesters.h"

namespace vorlix {

namespace {

// The site named on the command line. The session keeps its own copy, so
// a site built from an address may go when the connect is over.
void ConnectToStartupSite() {
    if (!startupOptions.site) return;
    const OperationScope operation;
    BusyPointerOn();
    const ResolvedSite resolved = ResolveSiteArgument(*startupOptions.site, ftpServicePort);
    static_cast<void>(ConnectAndList(*resolved.site(), false, resolved.listEntry));
    BusyPointerOff();
}

void StoreWindowGeometry() {
    WindowGeometry g;
    if (!MainWindowGeometry(g)) return;
    BusyPointerOn();
    settings.LeftEdge = static_cast<int16_t>(g.left);
    settings.TopEdge = static_cast<int16_t>(g.top);
    settings.Width = static_cast<int16_t>(g.width);
    settings.Height = static_cast<int16_t>(g.height);
    settings.SortMode = sortMode;
    // A log pane height of 0 or less leaves the stored one.
    if (const int logPane = MainWindowLogPaneHeight(); logPane > 0) settings.LogPaneHeight = logPane;
    BusyPointerOff();
}

}  // namespace

void MainLoop() {
    if (OpenMainWindow(startupOptions.iconified) == 0) {
        std::fputs(startupOptions.iconified ? "failed\n" : "failed to open window\n", stdout);
        return;
    }
    if (std::optional<std::string> problem = TakeSettingsLoadProblem()) ErrorRequestText(*problem);
    ConnectToStartupSite();
    // A quit asked for during the start-up connect skips the loop.
    bool running = !quitRequested;

    using namespace toolkit;
    while (running) {
        // Bytes already read into the reply buffer are invisible to the wait.
        if (ftpConnection.controlSocket.HasBufferedInput()) {
            BusyPointerOn();
            LostConnection(ftpConnection);
            BusyPointerOff();
            continue;
        }
        WaitFd control;
        const bool watchControl = ftpConnection.controlSocket.IsOpen();
        if (watchControl) {
            control.fd = ftpConnection.controlSocket.Fd();
            control.wantRead = true;
        }
        const WaitResult woke = Wait(SIG_WINDOW | SIG_SCRIPT | SIG_BREAK_C | SIG_APP | SIG_HELP,
                                     watchControl ? std::span<WaitFd>(&control, 1) : std::span<WaitFd>());

        // Taken only when no signal woke the wait; with signals pending, the socket is looked at
        // again on the next pass.
        if (woke.signals == 0 && watchControl && (control.readable || control.exceptional)) {
            // Data on an idle control connection: the server is leaving.
            BusyPointerOn();
            LostConnection(ftpConnection);
            BusyPointerOff();
            continue;
        }
        // Break C ends the loop at once, before any other signal of this wake is served.
        if (woke.signals & SIG_BREAK_C) break;
        if (woke.signals & SIG_WINDOW) {
            if (HandleMainWindowInput(true)) running = false;
        }
        if (woke.signals & SIG_APP) {
            if (!HandleAppMessages()) running = false;
        }
        if (woke.signals & SIG_SCRIPT) {
            HandleScriptPort();
            if (ScriptQuitRequested()) running = false;
        }
        // "Quit" picked inside an operation's wait ended the operation first.
        if (quitRequested) running = false;
    }

    if (ftpConnection.connected) Disconnect();
    // The geometry is read from the open window, so it is stored before CloseMainWindow.
    StoreWindowGeometry();
    CloseMainWindow();
}

}  // namespace vorlix
