#pragma once
// The icon an iconified main window leaves in the desktop's system tray:
// a click brings the window back, its menu restores the window or quits.
#include <QMenu>
#include <QSystemTrayIcon>

#include <functional>

namespace vorlix::toolkit::qt {

class QtTrayIcon final : public QSystemTrayIcon {
public:
    // `restore` runs on a click and on the menu's first item.
    explicit QtTrayIcon(std::function<void()> restore);

private:
    QMenu menu_;
    std::function<void()> restore_;
};

}  // namespace vorlix::toolkit::qt
