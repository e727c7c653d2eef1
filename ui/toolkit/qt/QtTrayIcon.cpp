#include "ui/toolkit/qt/QtTrayIcon.h"

#include <QApplication>

#include <string>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "ui/toolkit/AppPort.h"
#include "ui/toolkit/qt/QtText.h"

namespace vorlix::toolkit::qt {

namespace {

// A menu text without the shortcut that follows its tab ("Quit\tQ").
QString MenuText(const CatalogEntry& entry) {
    const std::string text = GetString(entry);
    return MnemonicLabel(text.substr(0, text.find('\t')));
}

}  // namespace

QtTrayIcon::QtTrayIcon(std::function<void()> restore)
    : QSystemTrayIcon(QApplication::windowIcon()), restore_(std::move(restore)) {
    menu_.addAction(MenuText(MSG_TRAY_RESTORE), [this] { restore_(); });
    // Quitting from the tray is the desktop's quit request: the program
    // brings its window back and ends as after "Quit".
    menu_.addAction(MenuText(MSG_MENU_QUIT), [] { PostAppMessage({AppRequest::Quit, {}}); });
    setContextMenu(&menu_);
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == Trigger || reason == DoubleClick) restore_();
    });
}

}  // namespace vorlix::toolkit::qt
