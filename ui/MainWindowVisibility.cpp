/*
 * Shows or hides the main window from outside its input loop: uniconifies and raises it only when
 * iconified, iconifies it only when open.
 */
#include "ui/MainWindowVisibility.h"

#include "ui/MainWindow.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

void ShowIconifiedMainWindow() {
    const toolkit::WindowId window = MainWindowId();
    if (!MainWindowOpen() && window != toolkit::kNoWindow && toolkit::UniconifyWindow(window))
        toolkit::WindowToFront(window);
}

void IconifyOpenMainWindow() {
    if (MainWindowOpen()) toolkit::IconifyWindow(MainWindowId());
}

}  // namespace vorlix
