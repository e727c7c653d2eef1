#include "ui/AppMessages.h"

#include "core/Operation.h"
#include "core/SessionQuery.h"
#include "ui/MainWindow.h"
#include "ui/UploadQueue.h"
#include "ui/toolkit/AppPort.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

namespace {

namespace tk = toolkit;

// The window back on the screen, when it was iconified or hidden.
void ReopenMainWindow() {
    if (!MainWindowOpen()) tk::UniconifyWindow(MainWindowId());
}

}  // namespace

bool HandleAppMessages() {
    bool quit = false;
    tk::AppMessage message;
    while (tk::NextAppMessage(message)) {
        switch (message.request) {
            case tk::AppRequest::Quit:
                // The program ends with its window open, as after a close.
                ReopenMainWindow();
                quit = true;
                // Also from inside an operation's wait: it ends the operation first.
                quitRequested = true;
                break;
            case tk::AppRequest::Hide:
                tk::HideWindow(MainWindowId());
                break;
            case tk::AppRequest::Show:
                ReopenMainWindow();
                tk::WindowToFront(MainWindowId());
                break;
            case tk::AppRequest::ToFront:
                ReopenMainWindow();
                tk::WindowToFront(MainWindowId());
                break;
            case tk::AppRequest::OpenFile:
                // Files handed over during an operation are refused, not kept for later.
                if (SessionConnected() && MayStartOperation()) QueueUpload(message.path);
                break;
        }
    }
    UploadPendingDrops();
    return !quit;
}

}  // namespace vorlix
